#pragma once
// CUnitObserver: something that keeps a pointer to a unit and must forget it
// when the unit goes. Apart from Unit.h so that an observer's header need not
// read the whole unit class.
namespace qz {

class CUnit;

class CUnitObserver {
 public:
  virtual ~CUnitObserver() = default;
  virtual void OnUnitRemoved(CUnit& unit) = 0;
};

}  // namespace qz
