// The dialogs over Dear ImGui: a DialogWindow (an SDL window with its own GL
// context, ImGui context and event loop), a few drawing helpers in the manner of
// classic dialog controls (sunken frames, group boxes, centred wrapped text), and
// the two dialogs laid out in dialog units as they were designed.
#include "platform/dialogs.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>

// The system driver directly, not the dispatch table: a dialog has a context of
// its own, which our GL layer (drawing the show's context) must never see.
#include "platform/gl_api.h"

#include "platform/imgui_renderer.h"
#include "platform/sdl_window.h"

namespace platform {
namespace {

// A layout in dialog units, turned into pixels by the dialog's own scale.
struct DialogUnits {
  float x;
  float y;
  ImVec2 Point(float left, float top) const { return {left * x, top * y}; }
};

// The setup dialog was designed in a small fixed font, the reports in a larger one.
constexpr DialogUnits kSetupUnits{2.0f, 1.75f};
constexpr DialogUnits kReportUnits{1.533f, 2.08f};

Uint32 EventWindowId(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
  }
}

// One dialog's window, GL context and ImGui context; the caller's GL context and
// keyboard focus come back when it goes.
//
// The dialog is laid out in the pixels it was designed in; on a screen the user
// scaled (DialogScale) its window is that much larger, and ImGui draws into it
// with its framebuffer scale and a font made at the larger size, so the text
// stays sharp rather than magnified.
class DialogWindow {
 public:
  DialogWindow(const char* caption, ImVec2 size, bool onTop) : scale_(DialogScale()) {
    previousWindow_ = SDL_GL_GetCurrentWindow();
    previousContext_ = SDL_GL_GetCurrentContext();
    previousFocus_ = SDL_GetKeyboardFocus();
    // Hidden until a frame has been drawn at the size the dialog wants (Fit).
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR | (onTop ? SDL_WINDOW_ALWAYS_ON_TOP : 0);
    window_ = CreateSdlWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              Pixels(size.x), Pixels(size.y), flags, PixelFormat{true, 24, 0});
    if (window_ == nullptr) return;
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) return;
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing is stored between runs
    // As ImGui makes its default font by itself, only at the screen's size.
    ImFontConfig font;
    font.OversampleH = font.OversampleV = 1;
    font.PixelSnapH = true;
    font.SizePixels = kDesignedFontPixels * scale_;
    io.Fonts->AddFontDefault(&font);
    io.FontGlobalScale = 1.0f / scale_;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = {0, 0};  // controls stand where the layout puts them
    style.WindowBorderSize = 0;
    style.WindowRounding = 0;
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGuiRendererForContext().init();
  }

  ~DialogWindow() {
    if (context_ != nullptr) {
      for (GLuint texture : textures_) glDeleteTextures(1, &texture);
      ImGuiRendererForContext().shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
      SDL_GL_MakeCurrent(nullptr, nullptr);
      SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_GL_MakeCurrent(previousWindow_, previousContext_);
    if (previousFocus_ != nullptr) {
      SDL_RaiseWindow(previousFocus_);
      SDL_SetWindowInputFocus(previousFocus_);
    }
  }

  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  bool Ok() const { return context_ != nullptr; }

  // Gives the window `size` (designed pixels), centred on the screen, when it
  // has another.
  void Fit(ImVec2 size) {
    const int width = Pixels(size.x);
    const int height = Pixels(size.y);
    int now[2] = {0, 0};
    SDL_GetWindowSize(window_, &now[0], &now[1]);
    if (now[0] == width && now[1] == height) return;
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  bool CloseRequested() const { return closeRequested_; }
  bool QuitRequested() const { return EndRequested(); }

  ImTextureID Texture(const ImageView& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba);
    textures_.push_back(texture);
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
  }

  // Draws frames with `frame` until it returns false. Between frames it waits a
  // little for input, so an idle dialog costs next to nothing.
  void Run(const std::function<bool()>& frame) {
    for (bool going = true; going;) {
      RouteEvents();
      ImGuiRendererForContext().newFrame();
      ImGui_ImplSDL2_NewFrame();
      ToDesignedPixels(ImGui::GetIO());
      ImGui::NewFrame();
      going = frame();
      ImGui::Render();
      const ImGuiIO& io = ImGui::GetIO();
      glViewport(0, 0, static_cast<int>(io.DisplaySize.x * io.DisplayFramebufferScale.x),
                 static_cast<int>(io.DisplaySize.y * io.DisplayFramebufferScale.y));
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      ImGuiRendererForContext().render(ImGui::GetDrawData());
      SDL_GL_SwapWindow(window_);
      if (!shown_ && DrawnAtWindowSize()) Show();
    }
  }

 private:
  // The size of ImGui's default font, which the dialogs were designed with.
  static constexpr float kDesignedFontPixels = 13.0f;

  int Pixels(float designed) const { return static_cast<int>(designed * scale_); }

  // The window's size and the mouse as SDL's backend gave them (the screen's
  // pixels) become designed pixels, which the framebuffer scale turns back.
  void ToDesignedPixels(ImGuiIO& io) {
    drawnSize_ = io.DisplaySize;
    io.DisplaySize = {io.DisplaySize.x / scale_, io.DisplaySize.y / scale_};
    io.DisplayFramebufferScale = {io.DisplayFramebufferScale.x * scale_,
                                  io.DisplayFramebufferScale.y * scale_};
    if (ImGui::IsMousePosValid(&io.MousePos)) io.MousePos = {io.MousePos.x / scale_, io.MousePos.y / scale_};
  }

  // True when the last frame filled the window as it now is (not a size that
  // Fit has changed since).
  bool DrawnAtWindowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return width == static_cast<int>(drawnSize_.x) && height == static_cast<int>(drawnSize_.y);
  }

  void Show() {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    shown_ = true;
  }

  // Hands the waiting events on, waiting a little for some when there are none.
  // A key released in the same batch as it was pressed waits for the next one:
  // this ImGui sees keys as held-down states, and would miss a quick tap.
  void RouteEvents() {
    std::vector<SDL_Event> batch;
    batch.swap(deferred_);
    SDL_Event event;
    if (!batch.empty() || SDL_WaitEventTimeout(&event, 100)) {
      if (batch.empty()) batch.push_back(event);
      while (SDL_PollEvent(&event)) batch.push_back(event);
    }
    std::vector<SDL_Scancode> pressed;
    for (const SDL_Event& e : batch) {
      if (e.type == SDL_KEYDOWN) pressed.push_back(e.key.keysym.scancode);
      const bool tapped = e.type == SDL_KEYUP &&
                          std::find(pressed.begin(), pressed.end(), e.key.keysym.scancode) !=
                              pressed.end();
      if (tapped) {
        deferred_.push_back(e);
      } else {
        Route(e);
      }
    }
  }

  // Our own window's events go to ImGui; the application window's wait in the
  // message queue.
  void Route(const SDL_Event& event) {
    if (EventWindowId(event) != SDL_GetWindowID(window_)) {
      QueueSystemEvent(event);
      return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      closeRequested_ = true;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
  }

  const float scale_;  // the screen's pixels per designed pixel
  ImVec2 drawnSize_;   // the window's size in the screen's pixels at the last frame
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SDL_Window* previousWindow_ = nullptr;
  SDL_GLContext previousContext_ = nullptr;
  SDL_Window* previousFocus_ = nullptr;
  std::vector<GLuint> textures_;
  std::vector<SDL_Event> deferred_;  // key releases held back for one frame
  bool closeRequested_ = false;
  bool shown_ = false;
};

// The dialog's one ImGui window, covering the whole SDL window.
bool BeginDialogFrame() {
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings;
  return ImGui::Begin("##dialog", nullptr, flags);
}

bool KeyPressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }

bool AnyPopupOpen() { return ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId); }

// A button label without its '&' and the key that the '&' marks (0 if none).
struct ButtonLabel {
  std::string text;
  SDL_Keycode key = 0;
};

ButtonLabel ParseLabel(const char* label) {
  ButtonLabel parsed;
  for (const char* c = label; *c != '\0'; ++c) {
    if (*c == '&' && c[1] != '\0') {
      parsed.key = std::tolower(static_cast<unsigned char>(c[1]));
      continue;
    }
    parsed.text += *c;
  }
  return parsed;
}

bool AcceleratorPressed(const ButtonLabel& label) {
  return label.key != 0 && !AnyPopupOpen() &&
         ImGui::IsKeyPressed(SDL_GetScancodeFromKey(label.key), false);
}

// A push button at a place in dialog units; true when pressed by any means.
bool DialogButton(const DialogUnits& units, const ButtonLabel& label, ImVec2 at, ImVec2 size) {
  ImGui::SetCursorPos(units.Point(at.x, at.y));
  const bool clicked = ImGui::Button(label.text.c_str(), units.Point(size.x, size.y));
  return clicked || AcceleratorPressed(label);
}

// The frame of a sunken control: dark above and left, light below and right.
void SunkenFrame(ImVec2 topLeft, ImVec2 size) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetWindowPos();
  const ImVec2 a{origin.x + topLeft.x, origin.y + topLeft.y};
  const ImVec2 b{a.x + size.x - 1, a.y + size.y - 1};
  const ImU32 dark = IM_COL32(20, 20, 24, 255);
  const ImU32 light = IM_COL32(150, 150, 160, 255);
  draw->AddLine(a, {b.x, a.y}, dark);
  draw->AddLine(a, {a.x, b.y}, dark);
  draw->AddLine({a.x, b.y}, {b.x + 1, b.y}, light);
  draw->AddLine({b.x, a.y}, b, light);
}

void GroupBox(const DialogUnits& units, const char* label, ImVec2 at, ImVec2 size) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetWindowPos();
  const ImVec2 topLeft = units.Point(at.x, at.y);
  const ImVec2 extent = units.Point(size.x, size.y);
  const float lineY = origin.y + topLeft.y + ImGui::GetFontSize() * 0.5f;
  draw->AddRect({origin.x + topLeft.x, lineY},
                {origin.x + topLeft.x + extent.x, origin.y + topLeft.y + extent.y},
                IM_COL32(110, 110, 125, 255));
  const ImVec2 textAt{origin.x + topLeft.x + 6, origin.y + topLeft.y};
  const ImVec2 textSize = ImGui::CalcTextSize(label);
  draw->AddRectFilled({textAt.x - 2, textAt.y}, {textAt.x + textSize.x + 2, textAt.y + textSize.y},
                      ImGui::GetColorU32(ImGuiCol_WindowBg));
  draw->AddText(textAt, ImGui::GetColorU32(ImGuiCol_Text), label);
}

float TextWidth(const std::string& text) { return ImGui::CalcTextSize(text.c_str()).x; }

// Splits `text` into lines no wider than `width`, breaking at blanks and at '\n';
// a word wider than a whole line (a long path) is broken where the line ends.
std::vector<std::string> WrapLines(const char* text, float width) {
  std::vector<std::string> lines;
  std::string line;
  std::string word;
  auto flushWord = [&] {
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (line.empty() || TextWidth(candidate) <= width) {
      line = candidate;
    } else {
      lines.push_back(line);
      line = word;
    }
    while (line.size() > 1 && TextWidth(line) > width) {
      size_t fits = 1;
      while (fits + 1 < line.size() && TextWidth(line.substr(0, fits + 1)) <= width) ++fits;
      lines.push_back(line.substr(0, fits));
      line.erase(0, fits);
    }
    word.clear();
  };
  for (const char* c = text;; ++c) {
    if (*c == ' ' || *c == '\n' || *c == '\0') {
      if (!word.empty()) flushWord();
      if (*c == '\n') {
        lines.push_back(line);
        line.clear();
      }
      if (*c == '\0') break;
    } else {
      word += *c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Room left between a text and the edges of its box, in pixels.
constexpr float kTextMargin = 4;

void CentredText(const char* text, ImVec2 topLeft, ImVec2 size) {
  float y = topLeft.y + kTextMargin;
  for (const std::string& line : WrapLines(text, size.x - 2 * kTextMargin)) {
    const float lineWidth = ImGui::CalcTextSize(line.c_str()).x;
    ImGui::SetCursorPos({topLeft.x + (size.x - lineWidth) * 0.5f, y});
    ImGui::TextUnformatted(line.c_str());
    y += ImGui::GetTextLineHeight();
  }
}

void Picture(ImTextureID texture, const ImageView& image, ImVec2 topLeft, ImVec2 size) {
  ImGui::SetCursorPos({topLeft.x + (size.x - image.width) * 0.5f,
                       topLeft.y + (size.y - image.height) * 0.5f});
  ImGui::Image(texture, {static_cast<float>(image.width), static_cast<float>(image.height)});
}

// A drop-down list at a place in dialog units; the choice stays in range.
void DropDown(const DialogUnits& units, const char* id, const std::vector<const char*>& items,
              ImVec2 at, float width, int* choice) {
  ImGui::SetCursorPos(units.Point(at.x, at.y));
  ImGui::SetNextItemWidth(width * units.x);
  ImGui::Combo(id, choice, items.data(), static_cast<int>(items.size()));
}

bool ClampChoice(int* choice, size_t count) {
  if (count == 0) return false;
  if (*choice < 0 || *choice >= static_cast<int>(count)) *choice = 0;
  return true;
}

}  // namespace

bool CanShowDialogs() {
  if (DialogsForbidden() || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  const char* why = nullptr;
  return StartVideo(&why) == VideoKind::kDesktop;
}

DialogResult RunSetupDialog(const SetupDialogContent& content, int* firstChoice,
                            int* secondChoice) {
  if (!CanShowDialogs() || !ClampChoice(firstChoice, content.firstList.size()) ||
      !ClampChoice(secondChoice, content.secondList.size())) {
    return DialogResult::kFailed;
  }
  const DialogUnits& u = kSetupUnits;
  DialogWindow dialog(content.caption, u.Point(158, 150), false);
  if (!dialog.Ok()) return DialogResult::kFailed;
  const ImTextureID logo = dialog.Texture(content.logo);
  const ButtonLabel accept = ParseLabel(content.acceptLabel);
  const ButtonLabel cancel = ParseLabel(content.cancelLabel);
  int first = *firstChoice;
  int second = *secondChoice;
  DialogResult result = DialogResult::kCancelled;
  dialog.Run([&] {
    BeginDialogFrame();
    SunkenFrame(u.Point(7, 7), u.Point(46, 44));
    Picture(logo, content.logo, u.Point(7, 7), u.Point(46, 44));
    CentredText(content.text, u.Point(57, 7), u.Point(94, 50));
    GroupBox(u, content.firstListLabel, {7, 61}, {81, 38});
    DropDown(u, "##first", content.firstList, {14, 74}, 66, &first);
    GroupBox(u, content.secondListLabel, {7, 105}, {81, 38});
    DropDown(u, "##second", content.secondList, {14, 116}, 66, &second);
    const bool accepted = DialogButton(u, accept, {92, 61}, {59, 38}) ||
                          (!AnyPopupOpen() && (KeyPressed(ImGuiKey_Enter) ||
                                               KeyPressed(ImGuiKey_KeyPadEnter)));
    const bool cancelled = DialogButton(u, cancel, {92, 105}, {59, 38}) ||
                           (!AnyPopupOpen() && KeyPressed(ImGuiKey_Escape)) ||
                           dialog.CloseRequested() || dialog.QuitRequested();
    ImGui::End();
    if (accepted) result = DialogResult::kAccepted;
    return !accepted && !cancelled;
  });
  if (result == DialogResult::kAccepted) {
    *firstChoice = first;
    *secondChoice = second;
  }
  return result;
}

// The report's layout in dialog units, as a message box has it: the banner, the
// text in a sunken box as tall as the text needs (at least the designed 50), and
// OK centred below.
struct ReportLayout {
  static constexpr float kWidth = 167;
  static constexpr float kBannerHeight = 25;
  static constexpr float kTextTop = 26;
  static constexpr float kLeastTextHeight = 50;
  static constexpr float kGap = 5;
  static constexpr float kButtonWidth = 40;
  static constexpr float kButtonHeight = 14;

  float textHeight = kLeastTextHeight;

  // Tall enough for every line of `text` at the current font.
  static ReportLayout For(const DialogUnits& units, const char* text) {
    const float textWidth = kWidth * units.x - 2 * kTextMargin;
    const size_t lines = WrapLines(text, textWidth).size();
    const float needed = (lines * ImGui::GetTextLineHeight() + 2 * kTextMargin) / units.y;
    return {std::max(kLeastTextHeight, needed)};
  }
  ImVec2 ButtonAt() const { return {(kWidth - kButtonWidth) / 2, kTextTop + textHeight + kGap}; }
  ImVec2 Size() const { return {kWidth, ButtonAt().y + kButtonHeight + kGap}; }
};

bool RunReportDialog(const ReportDialogContent& content) {
  if (!CanShowDialogs()) return false;
  const DialogUnits& u = kReportUnits;
  using L = ReportLayout;
  DialogWindow dialog("", u.Point(L::kWidth, 76), true);
  if (!dialog.Ok()) return false;
  const ImTextureID banner = dialog.Texture(content.banner);
  const ButtonLabel ok = ParseLabel(content.okLabel);
  dialog.Run([&] {
    const ReportLayout layout = L::For(u, content.text);
    const ImVec2 size = layout.Size();
    dialog.Fit(u.Point(size.x, size.y));
    BeginDialogFrame();
    Picture(banner, content.banner, u.Point(0, 0), u.Point(L::kWidth, L::kBannerHeight));
    SunkenFrame(u.Point(0, L::kTextTop), u.Point(L::kWidth, layout.textHeight));
    CentredText(content.text, u.Point(0, L::kTextTop), u.Point(L::kWidth, layout.textHeight));
    // With OK alone, every way of answering a message box closes it; being asked
    // to end (SIGTERM, SIGINT, the session's end) is as good as OK: the report's
    // caller then ends the program the usual way.
    const bool done = DialogButton(u, ok, layout.ButtonAt(), {L::kButtonWidth, L::kButtonHeight}) || KeyPressed(ImGuiKey_Enter) ||
                      KeyPressed(ImGuiKey_KeyPadEnter) || KeyPressed(ImGuiKey_Escape) ||
                      dialog.CloseRequested() || dialog.QuitRequested();
    ImGui::End();
    return !done;
  });
  return true;
}

}  // namespace platform
