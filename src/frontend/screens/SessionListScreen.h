#pragma once
// CSessionListScreen (screen 3): the games on the local network. A search
// by broadcast runs while the screen shows and fills a drop-down list; a
// game of this machine's data and version can be chosen and joined, any
// other shows grey. HOST opens a game of our own (the host lobby, screen
// 6), JOIN the chosen one (the client lobby, screen 5); the join completes
// over frames, so the screen keeps drawing while the host answers.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "frontend/screens/FrontEndScreen.h"
#include "os/net/Socket.h"

namespace qz {

class CDropDown;

class CSessionListScreen : public CFrontEndScreen {
 public:
  static constexpr int kButtonCount = 3;
  enum Button : int { kHost = 0, kJoin, kBack };
  // A host that has not welcomed us by then is as good as none.
  static constexpr int kJoinPatienceMs = 5000;

  CSessionListScreen();
  ~CSessionListScreen() override;

  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;
  i32 GetOwnId() const override { return 3; }
  i32 GetNextId() const override { return nextId; }

  // The list shows names upper-cased, each once whatever its case; the
  // value of an entry is its place in `found`.
  void AddJoinableSession(std::string_view name, i32 index);
  void AddUnjoinableSession(std::string_view name);
  // Takes what the session's search has found since the last look.
  void ListFoundSessions();
  bool IsJoining() const { return joining; }

  std::array<std::unique_ptr<CPictureButton>, kButtonCount> buttons;
  std::unique_ptr<CSurfaceImage> sessionBox;
  std::unique_ptr<CDropDown> sessionList;
  std::vector<os::NetEndpoint> found;  // the joinable sessions' hosts, in list order
  i32 nextId = -1;
  bool joining = false;
  u64 joinStarted = 0;

 private:
  int OfferToButtons(CQZEvent& event);
  int Host();
  int Join();
  int FollowJoin();
  void StartAfresh();
};

}  // namespace qz
