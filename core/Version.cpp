// Keeps the library non-empty until the first subsystem sources are listed.
namespace characlock {
int coreLibraryAnchor = 0;
}
