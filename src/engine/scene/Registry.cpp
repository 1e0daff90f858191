/*
 * Stores one ClassInfo per registered name and finds it again by name or by C++ type, and keeps
 * the scene contracts beside them. The name map owns the infos and the type map only points at
 * them, so the two must be cleared together.
 */
#include "engine/scene/Registry.h"

namespace tb {

Registry& Registry::global() {
    static Registry r;
    return r;
}

ClassInfo& Registry::fresh(const std::string& name, std::type_index type) {
    if (byName_.count(name)) throw ProgrammerError(name + " is registered twice");
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = type;
    ClassInfo& ref = *info;
    byName_.emplace(name, std::move(info));
    byType_[type] = &ref;
    return ref;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Looks up the exact dynamic type: an object of an unregistered subclass gives null even when its
// base is registered.
const ClassInfo* Registry::classOf(const Component& c) const { return find(typeid(c)); }

void Registry::addContract(const std::string& className, ContractCheck check) {
    contracts_[className].push_back(std::move(check));
}

void Registry::clear() {
    byName_.clear();
    byType_.clear();
    contracts_.clear();
    screenChecks_.clear();
}

void Registry::addScreenCheck(ScreenCheck check) {
    screenChecks_.push_back(std::move(check));
}

// Null, not an empty list, for a class without contracts.
const std::vector<ContractCheck>* Registry::contracts(const std::string& className) const {
    auto it = contracts_.find(className);
    return it == contracts_.end() ? nullptr : &it->second;
}

}  // namespace tb
