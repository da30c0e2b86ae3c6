// The registered default factories of the spell dialog and the configuration dialog.

#include "spell/bridge/configform.h"
#include "spell/bridge/dialogform.h"

namespace {
// A function-local static is constructed on the first call, so a registration made during another
// file's static initialization still finds a usable slot. Until something is registered the slot
// holds an empty function, which tests false.
TSpellDialogFactory& SpellFactorySlot() {
    static TSpellDialogFactory factory;
    return factory;
}
TConfigDialogFactory& ConfigFactorySlot() {
    static TConfigDialogFactory factory;
    return factory;
}
} // namespace

void RegisterSpellDialogFactory(TSpellDialogFactory factory) {
    SpellFactorySlot() = std::move(factory);
}
const TSpellDialogFactory& SpellDialogFactory() {
    return SpellFactorySlot();
}

void RegisterConfigDialogFactory(TConfigDialogFactory factory) {
    ConfigFactorySlot() = std::move(factory);
}
const TConfigDialogFactory& ConfigDialogFactory() {
    return ConfigFactorySlot();
}
