#pragma once
// Registers every component class of the game (engine, shell, menus, toolkit, levels), so scene
// data can name them. Safe to call more than once.
void registerGameComponents();
