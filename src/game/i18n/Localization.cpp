#include "game/i18n/Localization.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files/DataFolders.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/core/SaveString.h"
#include "game/core/Utils.h"

namespace capshot {

namespace {

bool IsBlank(std::string_view s) {
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

std::string FilePathOf(const std::string& language) {
  return ReplaceAll(Localization::kFileFormat, "{0}", language);
}

}  // namespace

LocalizationContent& Localization::Content() { return engine::Singleton<LocalizationContent>::Instance(); }

std::string Localization::GetTextWithID(const std::string& textID) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return textID;
  const LocalizationContent* content = world->FindPlainSingleton<LocalizationContent>();
  if (!content) return textID;
  auto it = content->texts.find(textID);
  return it == content->texts.end() ? textID : it->second;
}

std::string Localization::GetTextWithID(const std::string& textID, std::initializer_list<std::string> args) {
  const std::string text = GetTextWithID(textID);
  const std::vector<std::string> values(args);
  // One pass, so an argument that itself holds "{1}" is never expanded again.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      size_t close = text.find('}', i + 1);
      if (close != std::string::npos && close > i + 1 && close - i <= 4 &&
          std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      text.begin() + static_cast<std::ptrdiff_t>(close),
                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        size_t index = std::stoul(text.substr(i + 1, close - i - 1));
        if (index < values.size()) {
          out += values[index];
          i = close;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

void Localization::EnsureLanguageData() {
  // Made on first need rather than at creation, so data authored right after AddComponent is kept.
  if (languageData) return;
  Logger::Info("No language data authored; using the system's fonts", kTag);
  languageData = std::make_shared<LanguageData>(LanguageData::CreateDefault());
}

LanguageInfo* Localization::CurrentLanguageInfo() const {
  // Looked up rather than kept, so replacing or growing the authored list never leaves a stale entry.
  if (!languageData || curLanguage.empty()) return nullptr;
  for (LanguageInfo& info : languageData->infos)
    if (info.Name == curLanguage) return &info;
  return nullptr;
}

void Localization::Initialize() {
  // A language the player chose in the settings holds across starts; the system's language is the
  // first start's choice (and the fallback for a stored code this build does not know).
  EnsureLanguageData();
  const std::string chosen = OfflineData::GetString(SaveString::LANGUAGE);
  if (!chosen.empty() && languageData->GetLanguageInfo(chosen)) {
    Logger::Info("Chosen language " + chosen, kTag);
    LoadLanguage(chosen, true);
    return;
  }
  if (!chosen.empty())
    Logger::Error("Stored language \"" + chosen + "\" is not one of ours; using the system's", kTag);
  LoadLanguage(GetSystemLanguage(), true);
}

std::string Localization::GetSystemLanguage() const {
  SystemLanguage language =
      systemLanguageSource ? systemLanguageSource() : LocalizationLocale::FromEnvironment();
  std::string code = LocalizationLocale::CodeFor(language);
  Logger::Info("System language " + std::string(LocalizationLocale::NameOf(language)) + " -> " + code, kTag);
  return code;
}

void Localization::LoadLanguage(const std::string& language, bool forceLoad,
                                std::function<void()> callbackDone) {
  if (language == curLanguage && !forceLoad) {
    if (callbackDone) callbackDone();
    return;
  }
  CleanCurrentLanguage();

  OfflineData::SetString(SaveString::LANGUAGE, language);
  EnsureLanguageData();
  LanguageInfo* info = languageData->GetLanguageInfo(language);
  curLanguage = language;
  if (info) {
    // Fonts released when a CJK language was left come back from the system when it is chosen again.
    if (info->fontLoader) info->fontLoader(*info);
    if (LanguageData::IsCJK(language)) fontBundle = info->RegularFont;
  }

  std::string path = FilePathOf(language);
  unsigned generation = ++loadGeneration_;
  StartTask(LoadTask(language, std::move(path), generation, std::move(callbackDone)));
}

engine::Task Localization::LoadTask(std::string language, std::string path, unsigned generation,
                                    std::function<void()> callbackDone) {
  std::string text;
  // The code becomes part of a file name: one that climbs out of the folder reads nothing.
  if (engine::DataFolders::IsSafeRelativeName(path))
    co_await Utils::GetStreamingAssetText(path, [&text](const std::string& arrived) { text = arrived; });
  if (generation == loadGeneration_)
    FillTable(text, language);
  else
    Logger::Info("Language " + language + " arrived after a newer choice; not used", kTag);
  co_await engine::EndOfFrame();
  if (callbackDone) callbackDone();
}

void Localization::CleanCurrentLanguage() {
  if (!LanguageData::IsCJK(curLanguage)) return;
  if (!fontBundle.empty()) {
    std::string released = std::exchange(fontBundle, std::string());
    if (onFontBundleReleased) onFontBundleReleased(released);
  }
  if (LanguageInfo* info = CurrentLanguageInfo()) {
    info->RegularFont.clear();
    info->RegularMaterial.reset();
    info->OutlineMaterial.reset();
  }
}

bool Localization::FillTable(const std::string& fileText, const std::string& language) {
  std::string_view text = fileText;
  // A byte-order mark is encoding, not content: left in, it would become part of the first ID.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (text.empty()) {
    Logger::Warning("Cannot find language " + language, kTag);
    return false;
  }
  auto& table = Content().texts;
  table.clear();
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!IsBlank(piece)) {
      size_t bar = piece.find('|');
      if (bar == std::string_view::npos) {
        Logger::Error(std::string(piece) + "-" + "no '|' between the text ID and its text", kTag);
      } else {
        std::string id(piece.substr(0, bar));
        if (!table.contains(id)) {
          size_t next = piece.find('|', bar + 1);
          std::string_view value =
              piece.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1);
          table.emplace(std::move(id), ReplaceAll(std::string(value), "\\n", "\n"));
        }
      }
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  Logger::Info("Init language done", kTag);
  return true;
}

}  // namespace capshot
