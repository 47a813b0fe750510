// The generated data set the build makes at the repository's root (res/), as the
// benchmarks find it whatever their working folder.
#pragma once

#include <string>
#include <vector>

// The data set's folder.
const std::string& DataFolder();

// The names of every file under the data set's folder whose name ends in
// `extension` (".jpg"), relative to it and spelled as XF takes them
// ("back\tlo2_t.jpg"), in sorted order.
std::vector<std::string> DataFiles(const std::string& extension);

// The disk path of a data set name as DataFiles spells it.
std::string DataPath(const std::string& name);
