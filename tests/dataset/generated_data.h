// The data set as the generator writes it, made once per test program by running
// the generator command into a scratch folder, and the ways to read it back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs the generator with `out` as its output folder; true when it succeeded.
bool RunGenerator(const std::filesystem::path& out);

// The folder holding res/, res.vnt and res-contact.png of the one shared run.
const std::filesystem::path& GeneratedFolder();

// Every file under `folder`, by its path relative to it ('/' between folders).
std::vector<std::string> FilesUnder(const std::filesystem::path& folder);
