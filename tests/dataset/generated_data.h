// The data set as the generator writes it (made by the build, with the real
// generator command, into the build tree), and the ways to read it back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs the generator with `out` as its output folder; true when it succeeded.
bool RunGenerator(const std::filesystem::path& out);

// The folder holding res/, res.vnt and res-contact.png made by the build.
const std::filesystem::path& GeneratedFolder();

// Every file under `folder`, by its path relative to it ('/' between folders).
std::vector<std::string> FilesUnder(const std::filesystem::path& folder);

// A data-set path as a test name: every character other than a letter or a digit
// becomes '_' ("3d\\makai.3ds" names the case 3d_makai_3ds).
std::string TestNameOf(std::string path);
