#pragma once

// The keyboard a text field asks for, which also picks its default validation.
enum class KeyboardKind { text, emailAddress, visiblePassword, number, phone, multiline };
