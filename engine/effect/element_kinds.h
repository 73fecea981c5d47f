// The kind operations of the element table that live apart from it: the messages of the drawing
// and parameter kinds and the generic messages every kind falls back on.
#pragma once

#include <cstdint>

#include "engine/effect/block_pool.h"
#include "engine/effect/effect_element.h"

namespace vhgl {

// Operations 0, 1 and 8-10; the others do nothing.
int HandleGenericMessage(S_EFFECT_ELEMENT* element, std::uint32_t code, EffectArgument argument, int extra);
// Kinds 0-2: template and live values (6), property blocks (16, 17), else generic.
int HandleLayerMessage(S_EFFECT_ELEMENT* element, std::uint32_t code, EffectArgument argument, int extra);
// Kinds 3 and 8: values into live particles (6), the property blocks (16, 17), else generic;
// operation 7's routing is the group's own.
int HandleGroupValueMessage(S_EFFECT_ELEMENT* element, std::uint32_t code, EffectArgument argument, int extra);
// Kinds 10 and 11: the template's parameter block (16, 17), else generic.
int HandleParameterMessage(S_EFFECT_ELEMENT* element, std::uint32_t code, EffectArgument argument, int extra);

// Every particle of every page's live list, the page being walked kept as the element's cursor
// (a kill returns the particle there) and the next particle read before fn(page, particle) runs.
template <typename Fn>
void WalkLiveParticles(S_EFFECT_ELEMENT* element, Fn fn) {
    for (S_PARTICLE_PAGE* page = element->pages; page != nullptr; page = page->NextPage()) {
        element->pageCursor = page;
        S_PAGE_RECORD* next = nullptr;
        for (S_PAGE_RECORD* record = page->LiveHead(); record != nullptr; record = next) {
            next = record->next;
            fn(page, reinterpret_cast<std::uint8_t*>(record));
        }
    }
}

// Slot 2 of the single-layer kinds: the frame animation, motion controller, volume test and
// operators bound again.
void BindLayerElement(S_EFFECT_ELEMENT* element);
// Slot 20 of every kind without its own: the run-time words cleared.
void ClearElementRuntime(S_EFFECT_ELEMENT* element);

// The cell id's attribute slot, -1 for none (ids above 33 name none).
[[nodiscard]] int AttributeSlotOfCellId(std::uint32_t id);

}  // namespace vhgl
