// The framework core's sources live beside this file.
