#pragma once
// COverlayLayer: the one drawable, made at start-up, that holds timed
// drawables shown above the map and the interface, offers them the events
// of the draw list and draws them. Nothing of the game puts one there
// today: the tutorial keeps its info arrows in its own list, and the text
// boxes, the chat lines and the pause keep their countdowns themselves.
// A member whose hold flag is set gets no events; with its remove flag also
// set it goes at the next event. A member that answers 1 goes too.
#include "core/objects/PtrList.h"
#include "platform/drawables/TimedDrawable.h"

namespace qz {

class COverlayLayer : public CDrawable {
 public:
  COverlayLayer() = default;
  ~COverlayLayer() override;
  COverlayLayer(const COverlayLayer&) = delete;
  COverlayLayer& operator=(const COverlayLayer&) = delete;

  // Takes ownership.
  void Add(CTimedDrawable* member);
  // Unlinks a member without deleting it.
  bool Remove(CTimedDrawable* member);
  u32 GetCount() const { return members_.GetCount(); }
  bool Contains(const CTimedDrawable* member) const { return members_.Contains(member); }

  // Answers 0: the layer never keeps an event from the others.
  int HandleEvent(CQZEvent& event) override;
  int Draw(u32 argument) override;

 private:
  CTypedPtrList<CTimedDrawable> members_;
};

// The layer of the running program, or null.
COverlayLayer* GetOverlayLayer();
// Start-up: made and put in the draw list at priority 2499; shut-down takes
// it out and deletes it with its members.
void CreateOverlayLayer();
void DeleteOverlayLayer();

}  // namespace qz
