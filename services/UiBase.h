#pragma once
// The empty base of UI window classes.
class UiBase {};
