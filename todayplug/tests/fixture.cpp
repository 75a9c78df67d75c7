// The launcher icon library of the tests holds resources only (res/fixture.rc).
