// The kernel's sources live beside this file.
