// Fills the file-IO registry with the pre-processor's exchange formats.
#pragma once

class CPreFileIORegistry;

// Registers every built-in format of the registration table. A row whose key its map already
// holds is left alone, so a second call changes nothing (and keeps the objects registered first).
void RegisterPreFileFormats(CPreFileIORegistry& registry);
// The same for CPreFileIORegistry::Instance(); the program and the tests call it before the first
// import, export or listing.
void RegisterPreFileFormats();
