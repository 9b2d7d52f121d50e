import "../ui/styles.css";
import { bootApp } from "./bootApp";
import { desktopDoctorCapabilityProfile } from "./capabilityProfiles";

bootApp(desktopDoctorCapabilityProfile);
