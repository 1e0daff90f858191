#pragma once
// Registers the toolkit's components (ActionManager, ApplicatorListener, AlphabetDraging) with
// their methods reached by name. Safe to call more than once. Levels add their rows with
// ApplicatorListener::registerGroup and their delayed calls with
// Registry::global().add<ApplicatorListener>("ApplicatorListener").function(...).
void registerToolkitComponents();
