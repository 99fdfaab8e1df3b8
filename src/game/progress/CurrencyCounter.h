#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "game/events/EventChannels.h"
#include "game/progress/CurrencyEnum.h"

namespace capshot {

// The on-screen balance counters. They write their texts through a sink so that any label (or a
// test) can show them; an empty sink is a label that is not there.
class CurrencyCounter : public engine::Component {
 public:
  using TextSink = std::function<void(const std::string&)>;
  static constexpr const char* kGemSprite = "<sprite name=\"gem\">";
  static constexpr float kCountSeconds = 1.0f;

  // The click sound of the sound manager (authored; nothing when not set).
  std::function<void()> playClickSound;

 protected:
  static int Balance(CurrencyEnum::Type type);
  static bool HolderExists();
  void PlayClick() const;
};

// A gem counter: shows the gem balance and counts up (or down) to every new balance by itself.
class GemAmount : public CurrencyCounter {
 public:
  static constexpr float kCountDelaySeconds = 0.5f;

  TextSink _txtAmount;
  int currentGem = -1;  // the value shown; -1 until the counter starts
  bool isUpdateAnimation = false;
  // The gem-change channel; the project's own when the builder leaves it unset.
  BasicEvent* GemChangeEvent = nullptr;

  // Counts from the value shown to the balance: 1 s, after 0.5 s.
  void UpdateGem();
  void OnClickMe();

  // Gems already in the balance whose icons are still flying here: the counter leaves them out until
  // they land, then counts them in at once. A counter that is hidden drops what it holds.
  void Hold(int amount);
  void Release(int amount);
  int held() const { return held_; }
  // The value the counter is counting towards: the balance without what it holds.
  int Target() const;

  // "<sprite name="gem">" + the count: plain below 10000, the short money format from there on.
  static std::string CountText(long long value);
  const std::string& text() const { return text_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Show(const std::string& text);
  void Roll(int target, float delay);
  std::string text_;
  int held_ = 0;
  float shown_ = 0;  // the number on the label, mid-count included
  engine::TweenId rollTween_ = 0;
};

// A star counter: earned stars plus bought stars, and optionally the bought ones as "+N".
class StarsAmount : public CurrencyCounter {
 public:
  TextSink _txtAmount;  // total stars
  TextSink _txtPlus;    // bought stars; optional
  int currentStar = 0;
  int currentBuyingStar = 0;
  // The progress holder's TotalStars; unset or nullopt while the holder does not exist.
  std::function<std::optional<int>()> totalStars;

  void UpdateStar();
  void UpdateBuyingStar();
  void MakeMeWhite(bool isWhite);
  void OnClickMe();

  const std::string& text() const { return text_; }
  const std::string& plusText() const { return plusText_; }

 protected:
  void Start() override;

 private:
  std::optional<int> TotalStars() const;
  void ShowTotal(const std::string& text);
  void ShowPlus(const std::string& text);

  std::string text_;
  std::string plusText_;
  engine::TweenId totalTween_ = 0;
  engine::TweenId plusTween_ = 0;
};

}  // namespace capshot
