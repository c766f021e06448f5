// Shared test harness; filled in by the lead.
