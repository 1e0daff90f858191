#pragma once
// `tumblebrook --check`: loads every template under assets/scenes/, builds a copy of each
// without waking it, and runs every screen contract on it. Prints one line per problem.
#include <ostream>

#include "engine/scene/Template.h"

namespace tb {

// Returns the number of problems found.
int checkAssets(TemplateLibrary& library, std::ostream& out);
// The screen contracts of one loaded template, on a copy that does not wake.
int checkTemplate(TemplateLibrary& library, const Template& t, std::ostream& out);
// checkAssets, and first what the game needs that no scene names: the start scene and the
// default font. An install that cannot start fails here.
int checkGame(TemplateLibrary& library, std::ostream& out);

}  // namespace tb
