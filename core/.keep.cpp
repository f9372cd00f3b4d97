// Placeholder so the game library has a source before the first game class lands.
