#pragma once

class FakeTools;

// Scripts the fake rustup, rustc and cargo with what a well-used installation reports: a dozen
// toolchains, four targets, 150 components and three cargo tools.
void script_realistic_installation(FakeTools& tools);
