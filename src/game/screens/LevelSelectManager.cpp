/*
 * Fills the level screen from saved progress and leads from a tapped button into play. Each show
 * runs Init, which writes the chapter's star figures and then builds its level buttons, and every
 * button calls back into PlayLevel. PlayLevel reports the level through onPlayLevel and starts a
 * task that takes this menu off the stack. The leaving_ flag keeps a second such task from
 * starting while one is waiting.
 */
#include "game/screens/LevelSelectManager.h"

#include <string>

#include "engine/ui/InputRouter.h"
#include "game/audio/SoundManager.h"
#include "game/core/Logger.h"
#include "game/core/Utils.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/levels/LoadLevelManager.h"
#include "game/looks/ThemeManager.h"
#include "game/menus/UIManager.h"
#include "game/play/ChapterObjectController.h"
#include "game/play/LevelItem.h"
#include "game/progress/GameDataManager.h"

namespace capshot {

void LevelSelectManager::Start() {
  MenuItem::Start();
  if (auto* input = world().GetSystem<engine::InputRouter>())
    input->AddBackKeyTaker([this] { return OnBackKey(); }, life());
}

// Init runs before the base animation, so the buttons are in place when it starts. Clearing
// leaving_ lets a fresh show be left again.
void LevelSelectManager::PlayShowAnimation() {
  leaving_ = false;
  Init();
  MenuItem::PlayShowAnimation();
}

void LevelSelectManager::Init() {
  if (ThemeManager* theme = ThemeManager::Instance()) theme->LoadSavingTheme();
  listLevel.clear();
  LoadLevelManager* loader = LoadLevelManager::Instance();
  countLevel = loader ? loader->GetCountLevel() : 0;
  if (parentTransform) Utils::RemoveAllChildren(&parentTransform->transform());

  GameDataManager* progress = GameDataManager::Instance();
  if (!progress) return;
  const int chapter = progress->CurrentChapter();
  // This copy is read before the save below, so the star text and the progress bar show the same
  // total.
  const ChapterSavingData data = progress->GetChapterById(chapter);
  const int perChapter = ChapterObjectController::kStarsPerChapter;
  if (_txtCurrentStar)
    _txtCurrentStar->SetText(std::to_string(data.totalStars) + "/" + std::to_string(perChapter));
  if (_txtCurrentUnlockChapter)
    _txtCurrentUnlockChapter->SetText(std::to_string(progress->CurrentLastEpisode() + 1) + "/4");
  // The id is the one just before this chapter's first button: chapter 2 gives 40, and its buttons
  // start at 41.
  progress->SetPassLevelById(chapter * kLevelsPerChapter, 0);
  progress->SaveData();
  if (_imgStarProgress) _imgStarProgress->SetFillAmount(static_cast<float>(data.totalStars) / perChapter);

  // By now the old buttons are gone and the star figures are set, so stopping here leaves an empty
  // list.
  if (!loader || countLevel <= 0 || !levelTemplate || !parentTransform) {
    Logger::Info("Level not Init");
    return;
  }
  if (_txtEpisode)
    _txtEpisode->SetText(Localization::GetTextWithID(TextIds::UI_EPISODE) + " " +
                         std::to_string(chapter + 1));

  float size = 0;
  const engine::Vec2 cell = gridLayout ? gridLayout->cellSize() : engine::Vec2{200, 200};
  const engine::Vec2 spacing = gridLayout ? gridLayout->spacing() : engine::Vec2{};
  const int columns = gridLayout ? gridLayout->constraintCount() : 4;
  engine::Ref<LevelSelectManager> self(this);
  // Chapters count from 0 and levels from 1, so chapter 1 covers levels 21 to 40.
  for (int n = chapter * kLevelsPerChapter + 1; n <= chapter * kLevelsPerChapter + kLevelsPerChapter; ++n) {
    engine::GameObject* button = world().Instantiate(levelTemplate, parentTransform);
    auto* item = button ? button->GetComponent<LevelItem>() : nullptr;
    if (!item) {
      Logger::Error("the level button template built no button");
      return;
    }
    button->transform().SetLocalScale({1, 1, 1});
    button->SetActive(true);
    item->countLevel = countLevel;
    item->onPlayLevel = [self](int level) {
      if (self) self->PlayLevel(level);
    };
    item->Setup(n);
    listLevel.emplace_back(item);
    // Adds up one cell height per button; dividing by the columns below turns that into rows. With
    // the fallback grid, 20 cells of 200 over 4 columns give 1000, plus 500 extra.
    size += cell.y + spacing.y;
  }
  if (content)
    content->SetSizeDelta({content->sizeDelta().x, size / static_cast<float>(columns) + kContentExtra});
}

void LevelSelectManager::PlayLevel(int level) {
  if (!leaving_) {
    leaving_ = true;
    StartTask(LeaveForPlay());
  }
  if (onPlayLevel) onPlayLevel(level);
}

engine::Task LevelSelectManager::LeaveForPlay() {
  // A tap during the screen's own show: the stack takes the pop once that is over, never drops it.
  while (UIManager::Instance() && UIManager::Instance()->IsMenuInTransition()) co_await engine::NextFrame();
  leaving_ = false;
  // Another menu may have become current during the wait, so only this screen is popped.
  if (UIManager* manager = UIManager::Instance(); manager && manager->GetCurrentMenu() == this)
    manager->PopMenu();
}

void LevelSelectManager::OnClickBackButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnBack();
  UIManager* manager = UIManager::Instance();
  if (!manager || manager->GetCurrentMenu() != this) return;
  if (openChapters) openChapters();
}

// During a transition, or with another menu in front, the key counts as taken but does nothing
// here.
bool LevelSelectManager::OnBackKey() {
  if (!gameObject().activeInHierarchy()) return false;
  UIManager* manager = UIManager::Instance();
  if (!manager) return false;
  if (manager->IsMenuInTransition()) return true;
  if (manager->GetCurrentMenu() == this) OnClickBackButton();
  return true;
}

}  // namespace capshot
