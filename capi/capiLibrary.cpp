// Library-wide state of the C interface. The exported functions arrive with the interface generator.
