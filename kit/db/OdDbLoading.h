#pragma once

class OdDbObject;

// True while the object's database is reading a file: setters then take values as they come (a file
// may hold values the checks refuse, or refer to objects it defines later).
bool odDbIsLoading(const OdDbObject* object);
