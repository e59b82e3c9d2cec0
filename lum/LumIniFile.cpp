/*
 * Keeps the in-memory INI copy from construction to destruction; Save refuses to write once
 * FreeIniFile has dropped it.
 */
#include "lum/LumIniFile.h"

TLumIniFile::TLumIniFile(const UnicodeString& FileName) : FFileName(FileName) {
    CreateIniFile();
}

TLumIniFile::~TLumIniFile() {
    FreeIniFile();
}

void TLumIniFile::CreateIniFile() {
    if (!FIniFile) {
        FIniFile = std::make_unique<TMemIniFile>(FFileName);
    }
}

void TLumIniFile::FreeIniFile() {
    FIniFile.reset();
}

void TLumIniFile::Load() {
    GetData();
}

void TLumIniFile::Save() {
    if (!FIniFile) {
        throw Exception(QStringLiteral("%1 的设置未载入，无法保存").arg(FFileName));
    }
    // The derived fields must reach memory before UpdateFile writes it out.
    SetData();
    FIniFile->UpdateFile();
}
