#pragma once
// CMainInterface: the local human player's country and, at once, the game
// screen's window manager and command handler. As a country it takes every
// event the country list hands out and keeps all of a country's data; as the
// interface it owns the 26 information windows (only one open at a time,
// placed under the side-bar header at (0, 103)), the button bar of
// "config\buttons.txt", the player's unit selection, the top bar's read-outs,
// the save indicators, the tooltip box and the selection animations, and it
// draws them in five passes of the draw list.
//
// The event sink (MainInterfaceEvents.cpp) and the command handler
// (MainInterfaceCommands.cpp) work one concern per function, so that the
// map's clicks, the context menus and the keys join them as functions of
// their own. The interface reaches the windows through InfoWindowMakers()
// and the reports through their slot tables (ScreenPartners.h).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "core/base/GameRand.h"
#include "core/objects/ObjectId.h"
#include "country/object/Country.h"
#include "military/units/UnitObserver.h"
#include "military/units/UnitStack.h"
#include "platform/drawables/Drawable.h"
#include "ui/screen/ScreenPartners.h"
#include "ui/toolkit/ButtonListener.h"
#include "ui/map/MapHit.h"
#include "ui/menus/MenuState.h"
#include "world/map/MapRect.h"

namespace qz {

// The parts the interface owns through pointers: the files that reach into
// them include their headers, so that the many files that only call the
// interface do not read them all.
class CBitmapFont;
class CButtonSet;
class CChatDisplay;
class CChatEntryPanel;
class CDrawableGroup;
class CInfoWindow;
class CInterfaceButton;
class CProvince;
class CScrollBox;
class CSelectionDots;
class CSurfaceImage;
class CUnit;
class CWindowFrame;
struct CInterfaceState;

// Window ids of the windows table.
enum WindowId : i32 {
  kWindowEmpty = 0,
  kWindowSeaZone = 1,
  kWindowDiplomacy = 2,
  kWindowArmy = 3,
  kWindowTradeCentre = 4,
  kWindowLandBattle = 5,
  kWindowSiege = 6,
  kWindowNavalBattle = 7,
  kWindowNavy = 8,
  kWindowOwnProvince = 9,
  kWindowForeignProvince = 10,
  kWindowArmyPurchase = 11,
  kWindowNavyPurchase = 12,
  kWindowTreasury = 13,
  kWindowColonist = 14,
  kWindowTradeCentreCancel = 15,
  kWindowPeace = 16,
  kWindowTradeGood = 17,
  kWindowMissions = 18,
  kWindowLoanOffer = 19,
  kWindowEventInfo = 20,
  kWindowBudget = 21,
  kWindowCountry = 22,
  kWindowLandTech = 23,
  kWindowNavalTech = 24,
  kWindowReligion = 25,
};

// The background picture of a window id ("gfx\interface\iw_none.bmp" for
// 0); null outside 0 to 25.
const char* WindowBackground(i32 id);

// The commands share ids 0 to 93 with the buttons.
inline constexpr i32 kLastCommand = 93;
// The bar button and command that open the event information window.
inline constexpr i32 kEventsCommand = 10;
// The bar's "place merchant": the centre-of-trade window as a picker (15).
inline constexpr i32 kPlaceMerchantCommand = 45;

// The autosave countdown in years for an autosave choice 0 to 4 (-1: never).
i32 AutosaveCountdown(u32 choice);

class CMainInterface : public CCountry, public CButtonListener, public CUnitObserver {
 public:
  static constexpr i32 kWindowX = 0;
  static constexpr i32 kWindowY = 103;
  // The draw-list priority of the map overlays (drawn with argument 0).
  static constexpr i32 kMapOverlayPriority = 500;

  // The draw list reaches the interface through this drawable: its Draw is
  // DrawInterface(pass), its events go to HandleEvent.
  class CScreenPart : public CDrawable {
   public:
    explicit CScreenPart(CMainInterface& owner) : owner_(owner) {}
    int Draw(u32 pass) override { return owner_.DrawInterface(pass); }
    int HandleEvent(CQZEvent& event) override { return owner_.HandleEvent(event); }

   private:
    CMainInterface& owner_;
  };

  CMainInterface();
  ~CMainInterface() override;

  // --- the event sink (MainInterfaceEvents.cpp) ------------------------------
  int HandleEvent(CQZEvent& event) override;
  // The country's notice that its provinces changed: the shading is due.
  void NotifyInterface() override { MarkShadingDue(); }
  // A new ruler of the local player's country: the outgoing one goes into the
  // year report's list of previous rulers first (MainInterfaceRulers.cpp).
  int OnActivateMonarch(CQZEvent& event) override;

  // --- windows ----------------------------------------------------------------
  // Opens one window (ids outside 0 to 25 do nothing); see the .cpp.
  void ShowWindow(i32 id);
  // The open window again (the siege window takes the selected province).
  void RefreshWindow();
  // The side-bar buttons back at their home positions.
  void ResetButtonLayout();
  // The diplomatic shortcuts and "place merchant" in their column on the
  // map's right, or (not shown) off the screen.
  void PlaceShortcutColumn();
  void ShowShortcutColumn(bool shown);
  void SetWindowCaption(std::string_view name, std::string_view heading);
  void HideSelectionMarker();
  // The selection marker's picture beside the open window, which the
  // diplomacy, event and missions windows load as their side panel;
  // ShowWindow puts it off screen.
  CSurfaceImage* SidePanel() const { return selectionMarker_.get(); }
  // Set by ShowWindow while a context menu was open: the window goes back
  // to the map, not to the window it came from.
  bool ReturnFlag() const { return contextMenuWasOpen_ != 0; }
  // The point is covered by the interface: the left panel, the side bar's
  // dialogs and buttons, the selection marker, the open window's pop-ups.
  bool IsOverInterface(i32 x, i32 y) const { return PointOverInterface(x, y); }
  // A pop-up of the pop-up list stands over a screen point (a waiting strip
  // or an open box): the map beneath is hidden there.
  bool PopupCovers(i32 x, i32 y) const;
  i32 GetOpenWindowId() const { return openWindow_; }
  i32 GetPreviousWindowId() const { return previousWindow_; }
  CInfoWindow* GetWindow(i32 id) const;
  const std::string& GetCaptionName() const { return captionName_; }
  const std::string& GetCaptionHeading() const { return captionHeading_; }

  // --- buttons and commands (MainInterfaceCommands.cpp) -----------------------
  void OnButton(i32 id) override { OnCommand(id); }
  // A command 0 to 93 of the buttons and the context menus; others do nothing.
  void OnCommand(i32 id);
  // Enables and disables the bar's buttons for the open window, the map zoom
  // and the colonists at hand.
  void UpdateButtonStates();
  // A button of the set, or null.
  CInterfaceButton* GetButton(i32 id) const;
  // The value the button of a command carries (0 without that button): the
  // commands that act on a country or a report page read it from the button
  // that called them.
  i32 ButtonValue(i32 id) const;
  CButtonSet& Buttons() { return *buttons_; }

  // --- the unit selection -------------------------------------------------------
  virtual void SelectUnit(CUnit* unit);
  void DeselectUnit(CUnit* unit);
  void ClearUnitSelection();
  const CUnitStack& Selection() const { return selection_; }
  bool SelectionIsNaval() const { return selectionNaval_ != 0; }
  // The navy window's unload turns a fleet selection into one of armies.
  void SetSelectionNaval(bool naval) { selectionNaval_ = naval ? 1 : 0; }
  // Set while the unit windows' clean-up on closing runs, so that a window
  // it opens does not run it again.
  u8 unitCleanupRunning = 0;
  void OnUnitRemoved(CUnit& unit) override { DeselectUnit(&unit); }

  // --- the map under the pointer (ui/map/MapInteraction.cpp) -------------------
  // What lies under a screen point; sets the unit and province under the
  // cursor. HitTestProvince is its province part.
  MapHit HitTestMap(i32 x, i32 y);
  MapHit HitTestProvince(i32 x, i32 y);
  // The parts of the hit test: the selection's bars and cargo icons, the
  // units' flags (every country's units, then the ships in seen ports), the
  // centres of trade, a province's work under way and its capital.
  MapHit HitTestSelectionProfiles(i32 x, i32 y);
  MapHit HitTestUnitFlags(i32 x, i32 y);
  MapHit UnitFlagCode(const CUnit& unit) const;
  MapHit HitTestTradeCentres(i32 x, i32 y);
  MapHit HitTestProvinceIcons(const CProvince& p, i32 x, i32 y);
  // The unit under the cursor, looked up by id: null once it is gone.
  CUnit* UnitUnderCursor() const;
  u32 ProvinceUnderCursor() const { return provinceUnderCursor_; }
  // Total control (the console's) or the player's own unit of the
  // selection's kind.
  bool CanCommandUnit(const CUnit& unit) const;
  // Opens the window that fits the unit selection.
  void WindowForSelection();
  // Windows that show a map mode of their own push the current one on
  // opening and pop it on closing.
  void PushMapMode();
  void PopMapMode();
  size_t MapModeDepth() const { return mapModes_.size(); }
  // The side bar's shield of the country loaded again (god mode changes
  // the picture).
  void ReloadShield();
  // Which provinces the player sees: all unless the fog of war is on in
  // the terrain mode.
  void UpdateProvinceShading();
  // A left-button release on the map: a finished rubber band selects the
  // units inside it, else a unit or a province is selected.
  int OnMapLeftClick(i32 x, i32 y);
  // The income map's click on a good's picture: the goods window on it.
  bool ShowsGoodAt(MapHit hit, u32 province, i32 x, i32 y);
  // The left button was pressed on the map and the mouse has gone at least
  // kBandDistance (|dx| + |dy|) from there: a rubber band, not a click.
  static constexpr i32 kBandDistance = 17;
  bool IsDragging() const;
  // Selects the own units whose markers meet the rectangle: armies before
  // fleets, all of one kind; Shift adds to the selection.
  int SelectByBand(i32 x, i32 y);
  // A right release with units selected: board a fleet or go to a province
  // (ui/map/MoveOrder.cpp). 3 when used, 0 otherwise. The windows of the
  // selection hand their input to it (the army and navy windows do so
  // themselves); OfferMoveOrder does so for the battle and siege windows.
  int IssueMoveOrder(CQZEvent& event);
  int OfferMoveOrder(CQZEvent& event);
  // The cursor for the pointer's place, chosen each frame
  // (ui/map/MapCursor.cpp); it sets the unit and province under the cursor.
  int ChooseCursor();

  // --- map shading --------------------------------------------------------------
  void MarkShadingDue() { shadingDue_ = 1; }
  bool IsShadingDue() const { return shadingDue_ != 0; }
  // Clears the flag and redraws the map; the shading itself belongs to the
  // map interaction.
  void UpdateShading();

  // --- what the side bar offers first -----------------------------------------------
  int OfferToContextMenu(CQZEvent& event);
  bool IsContextMenuOpen() const { return menuState_.menu != nullptr; }
  // --- context menus, confirmations and answers (ui/menus/) -------------------
  // A right release: the page menu of the open book, the locate menu of the
  // minimap, or the menu of what lies under the pointer on the map.
  int OpenContextMenu(i32 x, i32 y);
  // The map's menu for a hit kind at the province under the cursor (and the
  // unit under it), opened at the screen point.
  void OpenMapMenu(MapHit hit, i32 x, i32 y);
  // Destroys the open menu and puts back the selection and province it
  // remembered.
  void CloseContextMenu();
  CShortcutListBox* GetContextMenu() const { return menuState_.menu.get(); }
  const CContextMenuState& MenuState() const { return menuState_; }
  // The commands of the menus (0 to 5, 70, 73, 75 to 88); false for others.
  bool OnMenuCommand(i32 id);
  // The unit a window or menu acts on, remembered by id: null once gone.
  void SetSelectedObject(const CNamedObject* unit);
  CUnit* GetSelectedObject() const;
  // Formats the question of action 0 to 9 and opens the dialog; others open
  // nothing. OK carries the action out.
  void AskConfirmation(i32 action);
  void ExecuteConfirmedAction(i32 action);
  CConfirmDialog* GetConfirmDialog() const { return pending.dialog.get(); }
  int OfferToConfirmation(CQZEvent& event);
  CSelectionDots* GetSelectionDots() const { return dots_; }
  void ScheduleDotsRefresh();
  // The double click's purchase and the trade map's merchant click.
  int OnMenuMouse(CQZEvent& event);
  int OnMapDoubleClick(i32 x, i32 y);
  int OnTradeMarkerClick(i32 x, i32 y);
  // Cursors while the colonist window or the merchant placement is open.
  int ColonistCursor(i32 x, i32 y);
  int MerchantCursor(i32 x, i32 y);
  // Adds a pop-up that gets input first; the list owns it.
  void AddPopup(CDrawable* popup);
  // Takes a pop-up off the list without deleting it: the caller owns it again.
  bool RemovePopup(CDrawable* popup);
  CDrawableGroup& Popups() { return *popups_; }
  // The end of a game day, offered to every pop-up first to last: those
  // that answer at its end (a lapsed offer, one left too long) go.
  void OfferDayToPopups();
  // The answer pop-ups' strips stand in one column: each waiting one moves
  // the running y on by a strip's step and stands there. Reset before the
  // pop-ups draw.
  struct CStripColumn {
    static constexpr i32 kX = 760;
    static constexpr i32 kTop = 12;
    i32 x = kX;
    i32 y = kTop;
  };
  CStripColumn stripColumn;
  // The column reset, then every pop-up drawn, the one offered input first
  // (the last) in front.
  void DrawPopups();
  // The work whose map icon is under the cursor, by id, and its province.
  CObjectId constructionUnderCursor{};
  u32 constructionUnderCursorProvince = 0;
  // The last diplomatic action sent (UseDiplomat).
  u32 lastDiplomaticAction = 0;
  CPendingConfirmation pending;

  // The answers and notices of the player's country (Answers.cpp).
  void PostMissionOutcome(const CQZEvent& event, bool met);
  int OnMissionCompleted(CQZEvent& event) override;
  int OnMissionFailed(CQZEvent& event) override;
  int OnBuildFacilityFailed(CQZEvent& event) override;
  int OnColonise(CQZEvent& event) override;
  int OnColonisationFailed(CQZEvent& event) override;
  int OnColonisationBounced(CQZEvent& event) override;
  int OnEstablishTradePost(CQZEvent& event) override;
  int OnTradePostFailed(CQZEvent& event) override;
  int OnTradePostBounced(CQZEvent& event) override;
  int OnAskExtendLoan(CQZEvent& event) override;
  int OnOfferLoan(CQZEvent& event) override;
  int OnOfferPeace(CQZEvent& event) override;
  int OnInviteAlliance(CQZEvent& event) override;
  int OnAskJoinAlliance(CQZEvent& event) override;
  int OnRequestHonorAlliance(CQZEvent& event) override;
  int OnKillLeader(CQZEvent& event) override;
  int OnDiscoverProvince(CQZEvent& event) override;
  int OnBuildFacility(CQZEvent& event) override;
  int OnActivateLeader(CQZEvent& event) override;
  int OnInviteToWarPact(CQZEvent& event) override;
  int OnAskShareExploration(CQZEvent& event) override;
  int OnAcceptShareExploration(CQZEvent& event) override;
  int OnDeclineShareExploration(CQZEvent& event) override;
  int OnStealExploration(CQZEvent& event) override;
  int OnDiscoverCountry(CQZEvent& event) override;
  int OnDestroyTradePost(CQZEvent& event) override;
  int OnProposal(CQZEvent& event) override;
  void CallAlliesToArms(u32 enemy, const CObjectId& war, const CObjectId& side, u32 flag) override;
  void UseDiplomat(std::unique_ptr<CQZEvent> event, u32 target) override;
  // Hands a merchant's success to the country's handler unchanged.
  virtual int ForwardMerchantSuccess(CQZEvent& event) { return CCountry::OnMerchantSuccess(event); }

  // The open chat line takes input first; once its text is entered it goes
  // to the local player and to every session player marked to receive it.
  int OfferToChatEntry(CQZEvent& event);

  // A save game's view (map position, mode and zoom) was taken over: the
  // game's start leaves the map where it is.
  void KeepRestoredView() { viewRestored_ = 1; }

  // --- save indicators -----------------------------------------------------------
  enum class SaveIndicator { kAutosave, kQuickLoad, kQuickSave };
  void ShowSaveIndicator(SaveIndicator which);
  // The text key the next pass 2 shows ("" when none), without clearing.
  const char* SaveIndicatorKey() const;
  i32 GetAutosaveCountdown() const { return autosaveCountdown_; }

  // --- victory and the end of a game (MainInterfaceVictory.cpp) -------------------
  // The event sink's steps that decide a game: the winner, surrender and
  // end events (answered), the month's rank messages and the checks.
  int DecideGame(CQZEvent& event);
  // Keys, the month's merchants, the year's autosave, the frame's tooltip
  // and the start's seeding; non-zero when a key was taken.
  int RunKeysAndTimers(CQZEvent& event);
  // The host's check for a winner of a victory-point or province-count game.
  void CheckVictory();
  // A scenario-mission game: this country's own mission reaching 100.
  void CheckMissionVictory();
  // _CQZEVT_GAME_END_: a winner by points, or none after a surrender or
  // before the end date.
  void OnGameEnd();
  // Types 305 and 306: 305 with value 0 is the player's surrender.
  int OnGameTypeEvent(CQZEvent& event);
  // The month's messages when the victory points pass a hundred.
  void PostRankMessages();
  // _CQZEVT_GAME_WINNER_: the game object learns the winner.
  int OnGameWinner(CQZEvent& event);
  // The winner or loser screen with its text.
  void ShowEndOfGame();
  // The text of that screen for the local player, who won or lost (and
  // then perhaps surrendered).
  std::string EndOfGameText(bool won, bool surrendered) const;
  // "HEAD_TP", "HEAD_COL", "HEAD_CITY" or "" for the province's settlement.
  static std::string GetSettlementHeading(u32 province);
  // The facts between two countries, one a line (a null a: the local
  // player's country); "" for a country with itself.
  static std::string GetRelationSummary(const CCountry* a, const CCountry* b);
  // Set once the victory event left this machine; never cleared.
  u8 victorySent = 0;
  // The victory points at the last month's rank check.
  f32 rankPoints = 0;

  // --- keys and unit groups (MainInterfaceKeys.cpp) ---------------------------------
  int OnKeyUp(CQZEvent& event);
  // The key-up's work for a code, with or without the control key.
  int OnKey(u32 code, bool ctrl);
  // Ctrl + digit: the group of that digit takes the selected units.
  void StoreGroup(i32 digit);
  // The digit: the group's surviving units are selected (the second press
  // in a row first centres the map on them).
  void RecallGroup(i32 digit);
  const std::vector<CObjectId>& Group(i32 digit) const;
  i32 LastGroupRecalled() const { return lastGroup_; }
  // The save's record of the groups and the automatic-merchant flag.
  void CollectGroups(CInterfaceState& state) const;
  void ApplyGroups(const CInterfaceState& state);
  // The monthly automatic merchants are on.
  u8 autoMerchants = 0;

  // --- timed work (MainInterfaceTimed.cpp) -----------------------------------------
  // As many passes as whole merchants are held: the best centre of trade
  // of each pass gets one.
  void SendAutomaticMerchants();
  // The passes with the check and the sending given.
  void RunAutomaticMerchants(const std::function<bool(u32)>& maySend, const std::function<void(u32)>& send);
  // The year's autosave countdown; at 0 the game object saves.
  void RunAutosave();
  // Rolls only this machine makes: a stream of the interface's own, seeded
  // from the game's seed, so the shared one stays in step with the peers'.
  GameRand& InterfaceRand() { return interfaceRand_; }
  void SeedInterfaceRand();

  // --- tooltips (MainInterfaceRollover.cpp) ----------------------------------------
  // What the tooltip says about the thing under the mouse, every frame.
  void UpdateRollover();
  void UpdateRolloverAt(i32 x, i32 y);
  const std::string& InstantText() const { return instantText_; }
  const std::string& DelayedText() const { return delayedText_; }
  u32 ShieldCountry() const { return shieldCountry_; }
  // The rollover frame at (width rounded down to 8, plus 1) x (height
  // likewise): one of another size is made anew.
  void EnsureRolloverFrame(i32 width, i32 height);
  const CWindowFrame* RolloverFrame() const { return rolloverFrame_.get(); }
  // The tooltip box of the top pass, with the delayed line after 50 ticks
  // without moving.
  void DrawRollover();
  bool RolloverDelayPassed() const;
  // Under the pointer no province, or one not discovered: "BORDER" for the
  // border provinces from 1,473, else "TERRAINCOGNITA" but on the trade
  // goods map.
  static std::string UnknownLandText(u32 province, int mapMode);
  // The lines the box shows now.
  std::string ShownRolloverText() const;

  // --- drawing (MainInterfaceDraw.cpp) ----------------------------------------------
  // Virtual: the tutorial screen places and draws its arrows in pass 2.
  virtual int DrawInterface(u32 pass);
  // The short-lived drawables over the map (arrows and the like): drawn just
  // above the map's own layers, under the units and the interface; the
  // group owns them and deletes one that answers 1 to an animation tick.
  CDrawableGroup& MapOverlays() { return *mapOverlays_; }

  // The selected centre-of-trade province and the trade-view byte.
  u32 selectedTradeCentre = 0;
  u8 tradeView = 0;
  // The drag of a rubber band: its start and whether it goes on.
  i32 dragX = 0;
  i32 dragY = 0;
  u8 dragging = 0;
  // The target country of the diplomacy and loan views.
  u32 targetCountry = 0;
  // The province the province, sea-zone and purchase windows opened on: the
  // building buttons and their confirmations act on it.
  u32 currentProvince = 0;
  // The province the colonist window last sent a colonist or trader to.
  u32 lastColonistTarget = 0;
  // The manufactory type chosen in the province window's panel (1 to 5).
  u32 chosenFacility = 0;
  // The province whose siege the siege window shows (0 when none): set as
  // it opens, and from the selected province when it is refreshed.
  u32 siegeWindowProvince = 0;
  // Units already ordered in a province, and the army or fleet the open
  // purchase window is ordering there.
  i32 GetUnitUnderConstructionSize(u32 provinceId) const override;
  // The chat line being typed; null while none is open.
  std::unique_ptr<CChatEntryPanel> chatEntry;
  // The chat lines of a network game (made only when the session is
  // networked): every event is offered to it, and it draws in pass 4.
  std::unique_ptr<CChatDisplay> chatDisplay;

 protected:
  // Event-sink steps, one concern each.
  int OfferToPopupsOrCountry(CQZEvent& event);
  void TrackDrag(CQZEvent& event);
  void AnimateScreen(CQZEvent& event);
  void OnGameStartedScreen();
  int OfferToOpenWindow(CQZEvent& event);
  void RefreshTradeCentreLabels();
  bool PointOverInterface(i32 x, i32 y) const;
  bool OnObjectivesKey(CQZEvent& event);

  // Drawing, pass by pass.
  void DrawMapLevel();
  void DrawEmbarkedProfiles() const;
  void DrawSideBarPass();
  void DrawSelectionAnimations();
  void DrawTopBar();
  void DrawSaveIndicator();
  // A read-out of the top bar from x, kept left of right; the date.
  void DrawReadOut(CBitmapFont* font, i32 value, i32 x, i32 right, const char* format);
  void DrawBarDate(CBitmapFont* font);

  // Map-mode commands' shared tail.
  void SwitchMapMode(int mode);

 private:
  void MakeWindows();
  // The map click's province window by map mode, and the fleet of our port.
  void OpenProvinceWindow(u32 province);
  int SelectFleetInPort(u32 province);
  // The move order's two roads and its exploring check.
  int BoardFleet();
  int OrderToProvince(i32 x, i32 y);
  bool MayExplore(u32 target);
  bool OrderIsLegal(u32 target, bool reach);
  // The cursor while the army (or siege) window or the navy window is open.
  int ArmyCursor(MapHit hit);
  int NavyCursor(MapHit hit);
  void ConnectButtons();
  void LoadScreenPictures();

  std::unique_ptr<CButtonSet> buttons_;
  std::unique_ptr<CScreenPart> screenPart_;
  std::array<std::unique_ptr<CInfoWindow>, kWindowCount> windows_;
  i32 openWindow_ = 0;
  i32 previousWindow_ = 0;
  std::string captionName_;
  std::string captionHeading_;
  CUnitStack selection_;
  u8 selectionNaval_ = 0;
  CObjectId unitUnderCursor_{};
  u32 provinceUnderCursor_ = 0;
  std::vector<CMapModeRecord> mapModes_;
  u8 shadingDue_ = 0;
  u8 contextMenuWasOpen_ = 0;
  u8 viewRestored_ = 0;
  i32 lastGroup_ = -1;
  std::array<u8, 3> saveFlags_{};
  i32 autosaveCountdown_ = -1;
  std::unique_ptr<CDrawableGroup> popups_;
  std::unique_ptr<CDrawableGroup> mapOverlays_;
  std::unique_ptr<CWindowFrame> barFrame_;
  std::unique_ptr<CSurfaceImage> selectionMarker_;
  std::unique_ptr<CSurfaceImage> statusHighlight_;
  std::array<std::unique_ptr<CSurfaceImage>, 3> selectAnims_;
  std::unique_ptr<CSurfaceImage> banner_;
  std::unique_ptr<CSurfaceImage> mask_;
  std::unique_ptr<CSurfaceImage> flag_;
  std::unique_ptr<CSurfaceImage> warFlag_;
  // Soldier, merchant, colonist, diplomat, treasury.
  std::array<std::unique_ptr<CSurfaceImage>, 5> topIcons_;
  std::unique_ptr<CScrollBox> tooltipBox_;
  // Context menus and confirmations (ui/menus/).
  void CreateMenuParts();
  void DestroyMenuParts();
  void RememberMenuSelection();
  void FillUnitMenu(CShortcutListBox& menu);
  void FillProvinceMenu(CShortcutListBox& menu, u32 province);
  void FillForeignMenu(CShortcutListBox& menu, u32 province);
  void FillConstructionMenu(CShortcutListBox& menu, u32 province);
  bool OpenAnswerPopup(const CAnswerRequest& request);
  void PostProvinceNotice(u32 type, u32 province);
  CContextMenuState menuState_;
  CObjectId selectedObject_{};
  CSelectionDots* dots_ = nullptr;
  // Unit groups by digit 0 to 9 (object ids).
  std::array<std::vector<CObjectId>, 10> groups_{};
  GameRand interfaceRand_{1};
  // The tooltip's texts, the country of its shield and the shield itself.
  std::string instantText_;
  std::string delayedText_;
  u32 shieldCountry_ = 0;
  u32 shieldSpriteCountry_ = 0;
  std::unique_ptr<CSurfaceImage> shieldSprite_;
  std::unique_ptr<CWindowFrame> rolloverFrame_;
  CMapPoint rolloverFrameSize_{};
  std::string seaZoneName_;
  // The port drawn bright for the tooltip this frame (0: none).
  u32 highlightedPort_ = 0;
  // The tooltip parts, one concern each.
  bool TopBarRollover(i32 x, i32 y);
  bool PopupRollover(i32 x, i32 y);
  void HighlightPort(u32 province);
  void MapRollover(i32 x, i32 y);
  // The journey of the travelling figure under the point; false for none.
  bool FigureRollover(i32 x, i32 y);
  void UnitRollover(MapHit hit);
  std::string ConstructionTextAt(u32 province, i32 x, i32 y) const;
  void LandRollover(i32 x, i32 y);
  // A land province's tooltip by map mode.
  void PoliticalRollover(const CProvince& p);
  void TerrainRollover(const CProvince& p, i32 x, i32 y);
  void TradeRollover(const CProvince& p);
  void ReligionRollover(const CProvince& p);
  void ColonisationRollover(const CProvince& p);
  void SetShield(u32 country);
};

class CCentreOfTrade;
// An automatic merchant's score of a centre of trade with its roll 0 to 9.
i32 ScoreMerchantCentre(const CCountry& country, const CCentreOfTrade& centre, i32 roll);
// The discovered centre with the best score above 0 that maySend accepts
// (the earlier on a tie), or 0; every discovered centre takes one roll.
u32 ChooseMerchantCentre(const CCountry& country, GameRand& rand, const std::function<bool(u32)>& maySend);

// The current player interface (the local player's), or null.
CMainInterface* CurrentPlayerInterface();
void SetCurrentPlayerInterface(CMainInterface* ui);

}  // namespace qz
