/*
 * Checks what a desktop machine reports about itself: the country taken from locale variables, the
 * model and system texts, an identifier kept on disk, and a reachability flag. Options passed to
 * the constructor replace the real environment where the locale or the flag matters. The
 * identifier test opens a GameWorld first, because the identifier file lies in that world's data
 * directory and is shared by the instances created one after another.
 */
#include "platform/device/DesktopDeviceFacts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/device/DeviceFacts.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

using platform::DesktopDeviceFacts;

// The map sits behind a shared_ptr because std::function copies its target: copies of the lookup
// share one map, so the c_str() pointers stay valid while any copy lives. An absent name gives
// nullptr, which differs from a variable set to "".
std::function<const char*(const char*)> Env(std::map<std::string, std::string> values) {
  auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(values));
  return [shared](const char* name) -> const char* {
    auto it = shared->find(name);
    return it == shared->end() ? nullptr : it->second.c_str();
  };
}

TEST(DesktopDeviceFactsTest, CountryComesFromTheLocale) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string country;
  };
  // The country is the part after the underscore, ended by a dot or an at sign, so "sr_RS@latin"
  // gives "RS". A locale without such a part, or with path characters in it, gives an empty
  // string.
  const std::vector<Case> cases = {
      {{{"LANG", "de_AT.UTF-8"}}, "AT"},
      {{{"LANG", "en_US"}, {"LC_ALL", "fr_CA.UTF-8"}}, "CA"},  // LC_ALL wins
      {{{"LC_ALL", ""}, {"LANG", "pt_br.utf8"}}, "br"},  // empty LC_ALL is unset; case is the caller's job
      {{{"LANG", "sr_RS@latin"}}, "RS"},
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LANG", "POSIX"}}, ""},
      {{{"LANG", "xx_../../etc"}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    DesktopDeviceFacts facts(DesktopDeviceFacts::Options{"/nonexistent/id", Env(c.env), true});
    EXPECT_EQ(facts.GetCountryCode(), c.country);
  }
}

TEST(DesktopDeviceFactsTest, ModelAndSystemComeFromTheMachineAndThereIsNoAdvertisingId) {
  DesktopDeviceFacts facts;
  // With a start position of 0, rfind can match only at the beginning, so this is a prefix test: 0
  // on a match, npos otherwise.
  EXPECT_EQ(facts.DeviceModel().rfind("Desktop ", 0), 0u);
  EXPECT_EQ(facts.OperatingSystem().rfind("Linux ", 0), 0u);
  bool called = false;
  EXPECT_FALSE(
      facts.RequestAdvertisingIdentifier([&](const platform::AdvertisingIdResult&) { called = true; }));
  EXPECT_FALSE(called);
}

TEST(DesktopDeviceFactsTest, TheDeviceIdIsMadeOnceAndKeptForTheInstallation) {
  GameWorld game;
  LogCapture log;
  std::string first;
  {
    // The inner scope destroys the first instance, so the next one cannot get the identifier from
    // its memory.
    DesktopDeviceFacts facts;
    first = facts.DeviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(facts.DeviceUniqueIdentifier(), first);
  }
  DesktopDeviceFacts again;
  EXPECT_EQ(again.DeviceUniqueIdentifier(), first);  // a new run reads the same one back
  std::ifstream machineId("/etc/machine-id");
  std::string machine;
  // On a host without a readable file the extraction fails and the check is skipped.
  if (machineId >> machine) {
    EXPECT_EQ(first.find(machine.substr(0, 8)), std::string::npos);
  }

  // A damaged file is replaced by a fresh identifier, not used as one.
  std::ofstream(game.dir().path() / "data" / DesktopDeviceFacts::kIdFileName) << "garbage\n";
  DesktopDeviceFacts damaged;
  std::string fresh = damaged.DeviceUniqueIdentifier();
  EXPECT_EQ(fresh.size(), 36u);
  EXPECT_NE(fresh, first);
  EXPECT_TRUE(log.ContainsError("damaged"));
  // One more instance returns the replacement, which shows it was written to disk and not just
  // held by the instance that made it.
  EXPECT_EQ(DesktopDeviceFacts().DeviceUniqueIdentifier(), fresh);
  std::ifstream kept(game.dir().path() / "data" / (std::string(DesktopDeviceFacts::kIdFileName) + "_backup"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "garbage\n")
      << "the damaged one is kept aside";
}

TEST(DesktopDeviceFactsTest, ReachabilityFollowsTheSettingAndCanBeSwitched) {
  DesktopDeviceFacts facts(DesktopDeviceFacts::Options{"", {}, false});
  EXPECT_FALSE(facts.IsNetworkReachable());
  facts.SetNetworkReachable(true);
  EXPECT_TRUE(facts.IsNetworkReachable());
}

TEST(DesktopDeviceFactsTest, TheWorldGetsDesktopFactsUnlessAnotherIsInstalled) {
  GameWorld game;
  EXPECT_NE(dynamic_cast<DesktopDeviceFacts*>(&platform::DeviceFacts::Get()), nullptr);
  // Install takes ownership and returns a reference to the installed object, so comparing
  // addresses proves that Get() now hands out this very instance.
  auto& installed = platform::DeviceFacts::Install(
      std::make_unique<DesktopDeviceFacts>(DesktopDeviceFacts::Options{"", {}, false}));
  EXPECT_EQ(&platform::DeviceFacts::Get(), &installed);
}

}  // namespace
}  // namespace capshot::test
