// Nothing to run: the program exists only so that its link line, which copies the desktop
// program's, can be read back from its dynamic section.
int main() {
    return 0;
}
