// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store: the program profile (32-bit integers under the company key and
// the application title) and raw access to any key of the current user's store, which
// the family key and the sibling programs' keys need. Key paths use "\" between keys;
// "/" is an ordinary character of a key name. Names compare without regard to case.
#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace settings {

inline constexpr char kCompanyKey[] = "OLVANE CORPORATION";
inline constexpr char kAppTitle[] = "HXL-30/HXL-30M(ENG)";
// "Software\OLVANE CORPORATION\%s\Settings" filled with a product title.
QString productSettingsKey(const QString& productTitle);
inline constexpr char kFamilyTitle[] = "Olvane Recorder for Windows";
inline constexpr char kDateFormat[] = "DateFormat";

// Sections and value names of the program profile, with their defaults.
namespace sec {
inline constexpr char kSettings[] = "Settings";
inline constexpr char kBaudRate[] = "BaudRate";
inline constexpr char kHardWare[] = "HardWare";
inline constexpr char kGraphWindow[] = "GraphWindow";
inline constexpr char kCommunication[] = "HXL30M Communication Section";
}  // namespace sec

struct IntSetting {
    const char* section;
    const char* name;
    int defaultValue;
};
inline constexpr IntSetting kComKind{sec::kSettings, "ComKind", 1};
inline constexpr IntSetting kComportNumber{sec::kSettings, "ComportNumber", 1};
inline constexpr IntSetting kBaudSelect{sec::kBaudRate, "select", 19200};
inline constexpr IntSetting kHardWareSelect{sec::kHardWare, "select", 1};
inline constexpr IntSetting kConfirmRecStart{sec::kSettings, "ConfirmRecStart", 0};
inline constexpr IntSetting kAfterGDState{sec::kSettings, "AfterGDState", 0};
inline constexpr IntSetting kFrameX{sec::kGraphWindow, "frameX", 0};
inline constexpr IntSetting kFrameY{sec::kGraphWindow, "frameY", 0};
inline constexpr IntSetting kWidth{sec::kGraphWindow, "Width", 600};
inline constexpr IntSetting kHeight{sec::kGraphWindow, "Height", 563};
inline constexpr IntSetting kInterval{sec::kCommunication, "Interval", 600};
inline constexpr IntSetting kStartMode{sec::kCommunication, "StartMode", 0};
inline constexpr IntSetting kRecMode{sec::kCommunication, "RecMode", 0};
inline constexpr IntSetting kDataKind{sec::kCommunication, "DataKind", 86};
inline constexpr IntSetting kTempUnit{sec::kCommunication, "TempUnit", 0};

int read(const IntSetting& s);
// Writes return the store's status: 0 when saved, otherwise nothing was written.
long write(const IntSetting& s, int value);
// Several values in one store update (one lock, one save): all are saved or none.
long writeAll(std::initializer_list<std::pair<IntSetting, int>> values);

// "The settings could not be saved to <file>: <reason>." for a failed write's status.
QString describeWriteFailure(long status);
// What the user should hear about the store file since the last call: a file that is not
// a store (left in place until a write moves it aside), one moved aside, or the copy of
// a damaged one. Empty when there is nothing to tell.
QString takeStoreNotice();

// The program profile key: "Software\<company>\<app title>".
QString profileKey();

// The date-format preference from the family key: the stored 4-byte integer, or 0 when
// the value is absent, unreadable or not a 4-byte integer (nothing past 4 bytes is read).
int readDateFormat();

}  // namespace settings

// Value types of the store.
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

enum class RegistryRoot { CurrentUser };

// Program profile: the stored integer, or defaultValue when the value or its section is absent.
int ReadSettingInt(const QString& section, const QString& name, int defaultValue);
// Stores a DWORD in the program profile, creating the section when needed. Returns the
// store's status (0 = saved).
long WriteSettingInt(const QString& section, const QString& name, int value);

// Raw access. Status 0 = success; 2 = key or value not found; 234 = buffer too small
// (size gets the needed size); other values are store failures. Reads never write past
// *size bytes of data.
long ReadRegistryValue(RegistryRoot root, const QString& keyPath, const QString& valueName,
                       std::uint32_t* type, std::uint8_t* data, std::uint32_t* size);
long WriteRegistryValue(RegistryRoot root, const QString& keyPath, const QString& valueName,
                        std::uint32_t type, const std::uint8_t* data, std::uint32_t size);
