// A purchase survives the program being killed the moment it is shown as done: the game runs in a
// child process (this binary, running the child case below over the real scene), buys a face, says
// so once the purchase popup is on the screen, and is killed with SIGKILL; a restart over the same
// data folder finds the face owned and the gems taken exactly once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/screens/StorePopups.h"
#include "game/store/StoreScene.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using namespace capshot;
using namespace capshot::test;

constexpr const char* kDataEnv = "CAPSHOT_KILL_DATA";
constexpr const char* kFdEnv = "CAPSHOT_KILL_FD";
constexpr const char* kChild = "StoreKillChild.DISABLED_BuysAFaceAndWaits";

// The child: buys the legendary face (shown second) with three times its price in hand, tells the
// parent "<itemID> <price>" once the purchase popup shows, then goes on playing until it is killed.
TEST(StoreKillChild, DISABLED_BuysAFaceAndWaits) {
  const char* data = std::getenv(kDataEnv);
  const char* fd = std::getenv(kFdEnv);
  if (!data || !fd) GTEST_SKIP() << "run by StoreKill only";
  ShellScene s(data);
  OpenStore(s);
  s.Tap(s.In("BottleStore", "TabFaces"));
  s.Settle(0.5);
  ASSERT_GE(Store()->FaceTiles().size(), 2u);
  FaceItem* tile = Store()->FaceTiles()[1];
  const int id = tile->Face()->itemID;
  const int price = tile->Face()->price;
  SetGems(3 * price);
  s.Tap(&tile->gameObject());
  ASSERT_TRUE(s.world().RunUntil(
      [] {
        MenuItem* popup = UIManager::Instance()->GetCurrentPopup();
        return popup && popup->GetMenuType() == MenuType::STORE_PURCHASE_POPUP &&
               popup->gameObject().activeInHierarchy();
      },
      5));
  const std::string said = std::to_string(id) + " " + std::to_string(price) + "\n";
  ASSERT_EQ(write(std::atoi(fd), said.data(), said.size()), static_cast<ssize_t>(said.size()));
  for (;;) s.world().RunFrames(60);
}

// The child's line, or empty when it ended (or took two minutes) without one.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (line.empty() || line.back() != '\n') {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 120000) <= 0) return {};
    if (read(fd, &c, 1) != 1) return {};
    line += c;
  }
  return line;
}

TEST(StoreKill, AKillRightAfterThePurchaseShowsKeepsTheFaceAndChargesOnce) {
  TempDir dir;
  const std::string data = dir.File("data");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // Everything the child needs is made before the fork: it only execs.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kDataEnv) + "=" + data);
  env.push_back(std::string(kFdEnv) + "=" + std::to_string(pipeFds[1]));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = std::string("--gtest_filter=") + kChild,
              disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  const int quiet = open("/dev/null", O_WRONLY);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    execve(self.c_str(), argv, envp.data());
    _exit(127);
  }
  close(pipeFds[1]);
  if (quiet >= 0) close(quiet);
  const std::string line = ReadLine(pipeFds[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeFds[0]);
  ASSERT_FALSE(line.empty()) << "the child never showed the purchase";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  std::istringstream said(line);
  int id = -1, price = 0;
  said >> id >> price;
  ASSERT_GT(price, 0);

  ShellScene s(data);
  EXPECT_EQ(Gems(), 2 * price);  // charged once
  ASSERT_NE(OwnedFace(id), nullptr);
  EXPECT_TRUE(OwnedFace(id)->unlock);  // and kept
  EXPECT_EQ(OwnedFace(id)->price, price);
  EXPECT_EQ(CharacterDataController::Instance()->GetBottleById(0).faceData.itemID, id);
}

}  // namespace
