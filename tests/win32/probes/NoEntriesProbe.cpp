// A library that loads fine but exports none of the entries the backend looks up.

extern "C" __declspec(dllexport) int NoEntriesProbeVersion() {
    return 1;
}
