#pragma once
// Sound, music and video in the shell: fills the start-up, shut-down and
// frame hooks with the sound manager, the version probe, the CD music
// player and its track selector, the video player and the battle-sound
// pattern player. The program installs them before start-up; tests that
// want them call InstallMediaHooks after clearing the hook tables.
namespace qz {

class CDirectSound;
class CCdAudioPlayer;
class CMusicSelector;
class CVideoPlayer;

void InstallMediaHooks();
// Steps the battle-sound patterns once for each clock tick since the last
// frame (the game frame calls it).
void StepSoundPatterns();

// The objects while they exist, else null.
CDirectSound* MediaSoundManager();
CCdAudioPlayer* MediaCdPlayer();
CMusicSelector* MediaMusicSelector();
CVideoPlayer* MediaVideoPlayer();

}  // namespace qz
