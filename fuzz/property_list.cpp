// Property lists, XML and binary: parse, read every value through every accessor,
// write the binary form back and read it again, which must answer the same list.

// Platform
#include "platform/PropertyList.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

using platform::PropertyList;

void readAll(const PropertyList& value, int depth) {
    (void)value.asString();
    (void)value.asInteger(7);
    (void)value.asReal(0.5);
    (void)value.asBool();
    (void)value.asData();
    (void)value.asDate();
    (void)value.isNone();
    if (depth > 64) return;
    for (const std::string& key : value.keys()) {
        (void)value.contains(key);
        readAll(value[key], depth + 1);
    }
    for (size_t i = 0; i < value.size(); ++i) readAll(value[i], depth + 1);
    (void)value[value.size()];
    (void)value["missing"];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    PropertyList list = PropertyList::fromMemory(data, size, "fuzz");
    readAll(list, 0);
    if (list.isNone()) return 0;
    const std::vector<uint8_t> binary = list.toBinary();
    const PropertyList again = PropertyList::fromMemory(binary.data(), binary.size(), "fuzz again");
    readAll(again, 0);
    // Whatever the reader takes, the writer writes back readable and equal: the settings file is
    // rewritten at every launch, so anything less loses settings.
    if (!(again == list)) __builtin_trap();
    if (list.isDictionary() && !list.keys().empty()) {
        const std::string first = list.keys().front();
        list.set(first, PropertyList::ofInteger(1));
        list.set("added", PropertyList::ofString("x"));
        list.remove(first);
        (void)list.toBinary();
    }
    return 0;
}
