#pragma once
// The help files installed with the program: the videos in the "Videos" folder of the program's
// folder and the port-tuning tutorial beside the program. Paths are built from the program's
// folder whatever its length, and a file that is not installed is reported to the user instead
// of being handed to a player that would only fail on it.
#include <string>
#include <string_view>

// The tutorial's file name.
inline constexpr const char* port_tuning_tutorial = "Pellarin_Sonnet EM Port Tune.pdf";

// The place of a video of the "Videos" folder, and of the tutorial.
std::string help_video_path(std::string_view file);
std::string help_tutorial_path();

// Hands a video to the player registered for "wmv", else to the browser; nothing is reported
// when neither starts.
void play_video_file(const std::string& path);

// Plays a video of the "Videos" folder as play_video_file does when it is installed; when it is
// not, a notice names it and nothing is started. True when the file was found.
bool play_installed_video(std::string_view file);

// Opens the tutorial with the reader registered for "pdf". A notice says when the tutorial is not
// installed, or when no reader could be started ("Install or Repair Acrobat, and Try Again.").
void open_installed_tutorial();
