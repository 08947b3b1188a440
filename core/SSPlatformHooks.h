#pragma once

// The sprite-part animation kit's platform hooks: it opens its data files and
// loads its textures through the resource lookup (current character, all four
// places). Loaded textures sit in a ring of 512 slots; the kit gives a texture
// back with SSTextureRelease.

// The file's bytes from malloc (the kit frees them) and their count, or null and 0.
// The mode is ignored.
unsigned char* SSFileOpen(const char* name, const char* mode, unsigned long* size);

// A handle to the loaded texture: its slot number + 1, so that 0 is only ever the
// failure value (no free slot at the ring's next index, or nothing to load). Filter
// mode 0 nearest, 1 linear; wrap mode 0 clamp-to-edge, 1 repeat, 2 mirrored repeat.
// The ring's index advances by one on every call, from the last slot back to the first.
long SSTextureLoad(const char* name, int wrapMode, int filterMode);

// Empties the handle's slot and removes its texture from the engine's texture cache.
void SSTextureRelease(long handle);

// Installs the three hooks in the kit's platform layer.
void SSInstallPlatformHooks();

// Empties every slot and puts the ring's index back to the first slot (tear-down).
void SSResetTextureSlots();
