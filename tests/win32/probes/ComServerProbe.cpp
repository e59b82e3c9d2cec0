// Stands in for a COM server: each entry records that it was called in the environment of
// the process that loaded the library, where the test reads it back.

#include <windows.h>

namespace {

constexpr wchar_t MarkVariable[] = L"COM_SERVER_PROBE_CALLED";

}  // namespace

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
    ::SetEnvironmentVariableW(MarkVariable, L"DllRegisterServer");
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
    ::SetEnvironmentVariableW(MarkVariable, L"DllUnregisterServer");
    // A failure code: the caller must ignore it and still report the call.
    return E_FAIL;
}
