#pragma once

// Base class of a settings object kept in an INI file. The file is read into memory once, when
// the in-memory file is created; a derived class reads its fields from it in GetData and writes
// them back in SetData; Save writes the whole file to disk.

#include <memory>

#include "platform/BaseTypes.h"
#include "platform/IniFile.h"

class TLumIniFile {
public:
    // Reads the file at once (a missing file reads as empty). Raises Exception naming the file
    // when it exists but cannot be read.
    explicit TLumIniFile(const UnicodeString& FileName);
    virtual ~TLumIniFile();
    TLumIniFile(const TLumIniFile&) = delete;
    TLumIniFile& operator=(const TLumIniFile&) = delete;

    // Creates the in-memory file from disk unless it exists already (its unsaved changes stay).
    void CreateIniFile();
    // Drops the in-memory file and its unsaved changes.
    void FreeIniFile();
    // GetData, from the memory copy: changes on disk show only after FreeIniFile and
    // CreateIniFile.
    void Load();
    // SetData, then writes the file atomically. Raises Exception naming the file when it cannot
    // be written or when there is no in-memory file (after FreeIniFile).
    void Save();

    UnicodeString FileName() const { return FFileName; }

protected:
    virtual void GetData() {}
    virtual void SetData() {}

    std::unique_ptr<TMemIniFile> FIniFile;

private:
    UnicodeString FFileName;
};
