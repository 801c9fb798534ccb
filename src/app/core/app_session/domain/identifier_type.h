#pragma once

// What a user signs in with.
enum class IdentifierType { email, phone };
