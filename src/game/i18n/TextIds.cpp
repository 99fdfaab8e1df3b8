/*
 * Expands the header's ID list into a compile-time array of names, which the full listing and the
 * linear membership search both read.
 */
#include "game/i18n/TextIds.h"

#include <algorithm>
#include <array>

namespace capshot {

namespace {
#define CAPSHOT_TEXT_ID_VIEW(name) std::string_view(#name),
constexpr std::array kAll{CAPSHOT_TEXT_IDS(CAPSHOT_TEXT_ID_VIEW)};
#undef CAPSHOT_TEXT_ID_VIEW
}  // namespace

std::span<const std::string_view> TextIds::All() { return kAll; }

bool TextIds::Contains(std::string_view id) { return std::find(kAll.begin(), kAll.end(), id) != kAll.end(); }

}  // namespace capshot
