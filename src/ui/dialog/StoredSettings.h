// The main window's settings between runs, in the user's config folder
// ($XDG_CONFIG_HOME/vantrel/vantrel.conf, else ~/.config/vantrel/vantrel.conf), through QSettings in
// a plain key=value format of our own: QSettings' INI format would decode stored objects
// ("@Variant(...)"), which a damaged or hostile file could abuse. Reading never fails: a file that is
// missing, unreadable, no plain file, too large or damaged gives the defaults.
#pragma once

#include <QString>

#include "core/dialog/WindowSettings.h"

QString SettingsFilePath();
vantrel::WindowSettings LoadWindowSettings();
// Replaces what the file held. False when it could not be written (a read-only folder, a path that
// is no plain file); the program goes on without.
bool StoreWindowSettings(const vantrel::WindowSettings& settings);
