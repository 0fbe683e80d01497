#pragma once
// A save file as the sqlite3 tool sees it: whether it passes its integrity check, and every key's
// value in a form that compares exactly (the kind, the stored text, and a list's elements in
// order), whatever type the game reads it as.
#include <map>
#include <optional>
#include <string>

namespace cs::killtest {

// Key -> its value as stored.
using KeyValues = std::map<std::string, std::string>;

// "ok", or what `PRAGMA integrity_check` reports (or why the file does not open).
std::string IntegrityCheck(const std::string& path);

// Every key of the file; nullopt with `why` when the file cannot be read.
std::optional<KeyValues> ReadKeys(const std::string& path, std::string* why);

// Copies a save file with its journals (a file in write-ahead mode keeps recent commits there).
bool CopySave(const std::string& from, const std::string& to);
// Removes a save file and its journals.
void RemoveSave(const std::string& path);

}  // namespace cs::killtest
