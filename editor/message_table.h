// The editor's numbered messages. MessageText(n) is the entry's text and
// one blank, or " Message n " for a number without an entry.
#pragma once

#include <string>

namespace tarn {

namespace msg {
// These constants are the keys of kMessageTable in message_table.cpp. Change a number here only
// together with its entry there; otherwise the lookup falls back to the " Message n " form.
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kTypeaheadOverflow = 21;
inline constexpr int kWindowTooSmall = 22;
inline constexpr int kNoBlock = 26;
inline constexpr int kInvalidMarker = 28;
inline constexpr int kMarkerNotSet = 29;
inline constexpr int kMarkerNotFound = 30;
inline constexpr int kCannotReadDevice = 34;
inline constexpr int kInsufficientMemory = 35;
inline constexpr int kInvalidInteger = 36;
inline constexpr int kCommandAborted = 37;
inline constexpr int kNotFound = 38;
inline constexpr int kLineTooLong = 41;
inline constexpr int kExtensionWildcards = 49;
inline constexpr int kOnlyOneWindow = 56;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kCannotMakeBackup = 104;
inline constexpr int kInvalidDirectory = 122;
inline constexpr int kNoMoreWindows = 127;
inline constexpr int kCriticalError = 128;
inline constexpr int kUnexpectedEnd = 153;
inline constexpr int kWriteErrorOccurred = 240;
inline constexpr int kCreationError = 241;
inline constexpr int kNewFile = 301;
inline constexpr int kPressEsc = 305;
// This text begins in the middle of a sentence, so it needs words put in front of it.
inline constexpr int kNotSavedSave = 306;
inline constexpr int kFilenameToWrite = 310;
inline constexpr int kGoToColumn = 311;
inline constexpr int kGoToLine = 312;
inline constexpr int kNewDirectory = 317;
// The letters listed here are UBGWL; kReplaceOptions has its own text because it also lists N.
inline constexpr int kFindOptions = 318;
inline constexpr int kOverwriteFile = 319;
inline constexpr int kPathnameOfFile = 320;
inline constexpr int kReadFile = 321;
inline constexpr int kSearchFor = 323;
inline constexpr int kReading = 325;
inline constexpr int kSearching = 326;
inline constexpr int kWorking = 327;
inline constexpr int kRamBytesFree = 328;
inline constexpr int kReplaceChoices = 329;
inline constexpr int kReplaceOptions = 337;
inline constexpr int kReplaceWith = 338;
inline constexpr int kReplaceQuestion = 339;
inline constexpr int kResizeWindow = 355;
inline constexpr int kUndoLimit = 361;
inline constexpr int kExtensionPrompt = 377;
// Not the same entry as kFilenameToWrite: 310 reads "Filename" and 386 reads "File Name", so the
// two are not interchangeable where the exact wording matters.
inline constexpr int kFileNameToWrite = 386;
}  // namespace msg

// Never returns an empty string, and reports no error for an unknown number. The blank at the end
// lets an input field follow a prompt directly.
std::string MessageText(int number);

}  // namespace tarn
