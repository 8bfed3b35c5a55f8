# The saved records' cipher: key and vector are derived from this passphrase alone, so changing
# it makes every existing record file and cloud copy unreadable.
zuno_setting(dataFileEncKey "kV7rQm2Zx9Lp" "Passphrase of the saved records' cipher (12 printable characters)")
