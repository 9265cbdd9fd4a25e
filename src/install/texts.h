// The texts the installer shows: error boxes, the status line and the
// progress lines of the command-line form.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orv::install {

inline constexpr const char* kErrorCaption = "Error";

// The main window's first screen: what Install does.
inline constexpr const char* kWhatInstallDoes =
    "Install copies the Orvanta diagram editor into a folder you choose and adds it to the desktop's menu.";

// Checks of the source and target, in the order they run.
inline constexpr const char* kInvalidSource = "Invalid source drive";
inline constexpr const char* kInvalidTarget = "Invalid Target Drive";
inline constexpr const char* kSameDirectory = "Source and Target Drive cannot be the same";
inline constexpr const char* kNoProgram = "Invalid Source Drive specified.";

// Preparing the target and copying.
inline constexpr const char* kCannotCreateDirectory = "Cannot create Directory %s";
inline constexpr const char* kCannotWriteDirectory = "Cannot write into Directory %s";
inline constexpr const char* kNotEnoughSpace = "Not enough free space in %s: %s KB needed, %s KB free";
inline constexpr const char* kCannotOpenInput = "Cannot open input file: %s";
inline constexpr const char* kCannotOpenOutput = "Cannot open output file: %s";
inline constexpr const char* kCannotReadInput = "Cannot read input file: %s (%s)";
inline constexpr const char* kCannotWriteOutput = "Cannot write output file: %s (%s)";
inline constexpr const char* kCopying = "Copying %s to %s ....";

// The status line after the copy.
inline constexpr const char* kInstalled = "Orvanta installed sucessfully.";
inline constexpr const char* kInstallFailed = "Error found during Installation!";
// User files the copy kept: each one (command line), or the one or the
// count of them (after kInstalled in the status line).
inline constexpr const char* kKeptChanged = "Kept your changed %s: the new default is %s.";
inline constexpr const char* kKeptSeveral = "Kept your %s changed files: the new defaults are beside them as NAME.new.";

// Removing an installation (install --uninstall).
inline constexpr const char* kNotInstalled = "No Orvanta installation in %s (no %s)";
inline constexpr const char* kRemoving = "Removing %s ....";
inline constexpr const char* kCannotRemove = "Cannot remove %s (%s)";
inline constexpr const char* kKeptOnRemoval = "Kept your changed %s.";
inline constexpr const char* kSkippedLinked = "Skipped %s: %s is a symbolic link.";
inline constexpr const char* kUninstalled = "Orvanta removed from %s.";
inline constexpr const char* kUninstallFailed = "Error found while removing Orvanta!";

// Registration with the desktop.
inline constexpr const char* kNotRegistered = "Cannot add Orvanta to the desktop: %s";
inline constexpr const char* kNotUnregistered = "Cannot remove Orvanta from the desktop: %s";

// `pattern` with each "%s" replaced by the next of `args`, in order. The
// arguments are never read as patterns themselves (a path may hold "%s").
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace orv::install
