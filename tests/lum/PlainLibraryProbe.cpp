// A library that loads but exports neither COM entry point.

extern "C" int PlainLibraryProbe() {
    return 1;
}
