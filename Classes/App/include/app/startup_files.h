// The folders and seed files the start-up prepares before the settings load.
#pragma once

#include <string>

// Library/AppData, with intermediate folders; an existing folder is fine.
bool CreateAppDataFolder();

// Copies the bundle's data/version.txt to Documents/version.txt when the
// latter is missing or holds no version (damaged); one that reads is never
// replaced. On failure returns
// false and says why in `error`; the application goes on without the file,
// which readers take as data version 0.
bool copyDBFromResToDocument(std::string* error = nullptr);

// The data version of Documents/version.txt: its leading decimal digits, or
// 0 when the file is missing, unreadable or starts with no digit.
long long InstalledDataVersion();
