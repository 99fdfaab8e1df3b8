#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace gallery {

// One PNG holding every given picture shrunk to a common width, in rows, each with its file name
// (without ".png") under it. Pictures that cannot be read are named on stderr and left out; false when
// none could be read or the sheet could not be written.
bool WriteContactSheet(const std::filesystem::path& out, const std::vector<std::filesystem::path>& pictures,
                       const std::string& title, int cellWidth = 270, int columns = 6);

}  // namespace gallery
