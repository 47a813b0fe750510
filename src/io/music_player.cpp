// Placeholder until the music container lands.
#include "io/music_player.h"

MusicPlayer::~MusicPlayer() = default;
int MusicPlayer::Load(const char*) { return 2; }
int MusicPlayer::Command(int) { return 0; }
