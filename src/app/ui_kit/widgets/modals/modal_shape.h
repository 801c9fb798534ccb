#pragma once

// The forms a modal may take; adaptive resolves by device class, alertDialog shows as a dialog.
enum class ModalShape { adaptive, dialog, bottomSheet, sideSheet, alertDialog };
